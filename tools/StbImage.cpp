// stb_image's implementation, limited to what painters save textures as. It reads from memory
// only, and refuses a side longer than the largest texture we build before it allocates for it.
// Built without the project's warnings, as the library's own code.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 4096
#include <stb_image.h>
