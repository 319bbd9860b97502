/* zlib streams inflated in the browser build, which has no zlib of its own: by the inflater
 * FreeType's sources carry in their gzip module (the npm package the web build already compiles
 * FreeType from), included here whole as FreeType itself includes them, so that the browser
 * checks a stream exactly as the desktop's zlib does: its header, its blocks, its Adler-32
 * trailer, and whatever follows it. Built by the web build only (cmake/Web.cmake). */
#include <freetype/config/ftstdlib.h>
#include <freetype/config/public-macros.h>
#include <freetype/config/ftconfig.h>

#define MY_ZCALLOC /* the allocation functions are given below */
#include "zlib.h"
#undef SLOW
#define SLOW 1
#define NO_INFLATE_MASK
#include "zutil.h"
#include "inftrees.h"
#include "infblock.h"
#include "infcodes.h"
#include "infutil.h"
#undef NO_INFLATE_MASK
/* infutil.c before infcodes.c, as FreeType has it. */
#include "zutil.c"
#include "inftrees.c"
#include "infutil.c"
#include "infcodes.c"
#include "infblock.c"
#include "inflate.c"
#include "adler32.c"

#include <stdlib.h>
#include <string.h>

static voidpf engineZlibAlloc(voidpf opaque, uInt items, uInt size) {
  (void)opaque;
  return calloc(items, size);
}

static void engineZlibFree(voidpf opaque, voidpf address) {
  (void)opaque;
  free(address);
}

/* Inflates the zlib stream `in` into at most `capacity` bytes of `out`. 0 when the stream ended
 * (its trailer checked), -1 otherwise; `written` and `left` (input bytes after the stream) are
 * set either way. */
int engine_zlib_inflate(const unsigned char* in, unsigned int inSize, unsigned char* out, unsigned int capacity,
                        unsigned long* written, unsigned int* left) {
  z_stream z;
  int status;
  memset(&z, 0, sizeof z);
  z.zalloc = engineZlibAlloc;
  z.zfree = engineZlibFree;
  *written = 0;
  *left = inSize;
  if (inflateInit2(&z, MAX_WBITS) != Z_OK) return -1;
  z.next_in = (Bytef*)in;
  z.avail_in = inSize;
  z.next_out = out;
  z.avail_out = capacity;
  status = inflate(&z, Z_FINISH);
  *written = z.total_out;
  *left = z.avail_in;
  inflateEnd(&z);
  return status == Z_STREAM_END ? 0 : -1;
}
