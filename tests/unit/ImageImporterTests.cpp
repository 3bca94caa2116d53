// Textures from image files: each format read top row first with its alpha, sides that are not
// powers of two stretched, and pictures that cannot be used refused with the file's name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ContentErrors.h"
#include "ImageImporter.h"
#include "SourceText.h"
#include "TextureBuilder.h"

using ::testing::HasSubstr;

namespace {

std::string TestImage(const std::string& name) { return ReadSourceFile(std::string(GAME_TEST_IMAGES) + "/" + name); }

int ChannelOf(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

TEST(ImageImporterTest, ReadsEachFormatTopRowFirstWithItsAlpha) {
    // corners.*: red, half-transparent green on the top row; blue, transparent on the bottom. The
    // PNG stores its rows top down; the BMP and the TGA (written by hand, its origin bottom left)
    // bottom up. The texture's first row is the top.
    for (const char* file : {"corners.png", "corners.tga", "corners.bmp"}) {
        SCOPED_TRACE(file);
        Image image = DecodeImageFile(TestImage(file), file);
        ASSERT_EQ(image.width, 2);
        ASSERT_EQ(image.height, 2);
        EXPECT_EQ(image.At(0, 0), 0xFFFF0000u);
        EXPECT_EQ(image.At(1, 0), 0x8000FF00u);
        EXPECT_EQ(image.At(0, 1), 0xFF0000FFu);
        EXPECT_EQ(image.At(1, 1) >> 24, 0u);
    }
    // A JPEG has no alpha: opaque, red above blue, within what its compression changes; the
    // progressive one (scans of DC first, then AC bands, then refinements) the same.
    for (const char* file : {"halves.jpg", "halves-progressive.jpg"}) {
        SCOPED_TRACE(file);
        Image halves = DecodeImageFile(TestImage(file), file);
        ASSERT_EQ(halves.width, 16);
        EXPECT_EQ(halves.At(8, 2) >> 24, 0xFFu);
        EXPECT_GT(ChannelOf(halves.At(8, 2), 16), 200);
        EXPECT_LT(ChannelOf(halves.At(8, 2), 0), 60);
        EXPECT_GT(ChannelOf(halves.At(8, 13), 0), 200);
        EXPECT_LT(ChannelOf(halves.At(8, 13), 16), 60);
    }
}

TEST(ImageImporterTest, StretchesSidesThatAreNotPowersOfTwoUpToTheNext) {
    // 3 x 5 of one half-transparent colour: 4 x 8 of the same, every pixel.
    Image image = StretchToPowersOfTwo(DecodeImageFile(TestImage("odd.png"), "odd.png"));
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 8);
    for (std::uint32_t pixel : image.pixels) {
        ASSERT_EQ(pixel, 0x99C86432u); // alpha 0.6 x 255 = 153, colour (200, 100, 50)
    }
    // A 3 x 1 stripe of black, white, black: the stretched picture keeps its light (about a
    // third), wraps around its edges (the ends are as dark as each other), and a transparent
    // neighbour lends no colour.
    Image stripe = StretchToPowersOfTwo(Image{3, 1, {0xFF000000, 0xFFFFFFFF, 0xFF000000}});
    ASSERT_EQ(stripe.width, 4);
    EXPECT_EQ(stripe.At(0, 0), stripe.At(3, 0));
    EXPECT_EQ(stripe.At(1, 0), stripe.At(2, 0));
    EXPECT_GT(ChannelOf(stripe.At(1, 0), 0), ChannelOf(stripe.At(0, 0), 0));
    Image hidden = StretchToPowersOfTwo(Image{3, 1, {0xFF0000FF, 0x00FF0000, 0xFF0000FF}});
    for (std::uint32_t pixel : hidden.pixels) {
        EXPECT_EQ(pixel & 0x00FFFFFF, 0x000000FFu) << std::hex << pixel;
    }
    // Powers of two already: untouched.
    Image square{2, 2, {1, 2, 3, 4}};
    EXPECT_EQ(StretchToPowersOfTwo(square).pixels, square.pixels);
}

TEST(ImageImporterTest, RefusesWhatCannotBeATextureNamingTheFile) {
    EXPECT_THAT(ErrorOf([] { DecodeImageFile("GIF89a not really", "logo.png"); }),
                HasSubstr("logo.png:0: is not a PNG, JPEG, TGA or BMP picture stb_image can read"));
    // 4097 x 1: a side longer than any texture the game builds.
    EXPECT_THROW(DecodeImageFile(TestImage("wide.png"), "wide.png"), ContentError);
    // Arithmetic-coded: stb_image reads Huffman-coded JPEGs only, and says so.
    EXPECT_THAT(ErrorOf([] { DecodeImageFile(TestImage("halves-arithmetic.jpg"), "halves-arithmetic.jpg"); }),
                HasSubstr("stb_image can read (unknown marker)"));
    std::string png = TestImage("corners.png");
    EXPECT_THROW(DecodeImageFile(png.substr(0, png.size() / 2), "cut.png"), ContentError);
}

TEST(ImageImporterTest, RefusesWhatWouldMakeStbImageMisbehaveBeforeItDecodes) {
    // Inputs the image fuzzer found, kept as its regressions: on these, Debian 12's stb_image
    // writes past an array of its own, reads past one through a table it never filled in, or
    // copies from a null pointer.
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"jpeg-huffman-table-over-256-codes", "has a JPEG Huffman table of more than 256 codes"},
        {"jpeg-scan-with-undefined-huffman-table",
         "has a JPEG scan that decodes with a Huffman table it never defined"},
        {"png-empty-first-image-data", "has an empty PNG image data chunk before any data"},
    };
    for (const Case& c : cases) {
        const std::string bytes = ReadSourceFile(std::string(GAME_IMAGE_FUZZ_REGRESSIONS) + "/" + c.file);
        EXPECT_THAT(ErrorOf([&] { DecodeImageFile(bytes, c.file); }), HasSubstr(c.error)) << c.file;
    }
    // The real pictures pass the same checks (the JPEGs are read above), a progressive JPEG
    // too: it defines each AC table just before the scan that needs it, after scans that name a
    // table not yet defined but do not decode with it.
    for (const char* file : {"corners.png", "halves.jpg", "halves-progressive.jpg"}) {
        EXPECT_NO_THROW(DecodeImageFile(TestImage(file), file)) << file;
    }
}

TEST(ImageImporterTest, KnowsImagesByTheirExtension) {
    for (const char* name : {"a.png", "b.PNG", "c.jpg", "d.JPEG", "e.tga", "f.bmp", "dir.png/g.bmp"}) {
        EXPECT_TRUE(IsImageFileName(name)) << name;
    }
    for (const char* name : {"crosshair.texture.txt", "png", "a.gif", "a.png.txt"}) {
        EXPECT_FALSE(IsImageFileName(name)) << name;
    }
}

} // namespace
