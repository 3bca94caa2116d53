// tinyobjloader is a header of declarations and, once in a program, its implementation: here.
// Built without the project's warnings, as the library's own code.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
