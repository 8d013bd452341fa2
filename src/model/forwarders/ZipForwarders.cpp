// The libzip functions the program calls, forwarded to the library loaded when first needed (see model/ZipLibrary.h).

#include "model/ZipLibrary.h"

#include "platform/LibraryForwarder.h"

#include <zip.h>

// Each forwarder names ZipLibrary, whose symbol() finds the function once the library is loaded,
// and "libzip" as the library's name. The params argument is the declared parameter list, and args
// passes those parameters on in the same order.
#define PELTRA_FORWARD(ret, name, params, args) PELTRA_FORWARD_TO(ZipLibrary, "libzip", ret, name, params, args)

extern "C" {
// C linkage keeps these definitions under the names zip.h declares, so the program's calls to
// libzip link against them even though the program is not linked with libzip. Every signature must
// match zip.h exactly, since the header's declarations and these definitions name the same
// functions. Any libzip function the program starts to call needs its own line here.
PELTRA_FORWARD(void, zip_discard, (zip_t *archive), (archive))
PELTRA_FORWARD(int, zip_error_code_zip, (const zip_error_t *error), (error))
PELTRA_FORWARD(void, zip_error_fini, (zip_error_t *error), (error))
PELTRA_FORWARD(void, zip_error_init, (zip_error_t *error), (error))
PELTRA_FORWARD(int, zip_fclose, (zip_file_t *file), (file))
PELTRA_FORWARD(int, zip_file_get_external_attributes, (zip_t *archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t *opsys, zip_uint32_t *attributes), (archive, index, flags, opsys, attributes))
PELTRA_FORWARD(zip_file_t *, zip_fopen_index, (zip_t *archive, zip_uint64_t index, zip_flags_t flags), (archive, index, flags))
PELTRA_FORWARD(zip_file_t *, zip_fopen_index_encrypted, (zip_t *archive, zip_uint64_t index, zip_flags_t flags, const char *password), (archive, index, flags, password))
PELTRA_FORWARD(zip_int64_t, zip_fread, (zip_file_t *file, void *buffer, zip_uint64_t length), (file, buffer, length))
PELTRA_FORWARD(zip_error_t *, zip_get_error, (zip_t *archive), (archive))
PELTRA_FORWARD(const char *, zip_get_name, (zip_t *archive, zip_uint64_t index, zip_flags_t flags), (archive, index, flags))
PELTRA_FORWARD(zip_int64_t, zip_get_num_entries, (zip_t *archive, zip_flags_t flags), (archive, flags))
PELTRA_FORWARD(zip_t *, zip_open_from_source, (zip_source_t *source, int flags, zip_error_t *error), (source, flags, error))
PELTRA_FORWARD(zip_source_t *, zip_source_buffer_create, (const void *data, zip_uint64_t length, int freeWhenDone, zip_error_t *error), (data, length, freeWhenDone, error))
PELTRA_FORWARD(zip_source_t *, zip_source_filep_create, (FILE *file, zip_uint64_t start, zip_int64_t length, zip_error_t *error), (file, start, length, error))
PELTRA_FORWARD(void, zip_source_free, (zip_source_t *source), (source))
PELTRA_FORWARD(int, zip_stat_index, (zip_t *archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t *stat), (archive, index, flags, stat))
PELTRA_FORWARD(void, zip_stat_init, (zip_stat_t *stat), (stat))
}
