/* The picture, font and sound libraries of the fuzz build, compiled here
   from their headers with the same instrumentation as the code that calls
   them (the ordinary builds link the system's compiled copy instead). */
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#include <stb/stb_vorbis.h>
