/*
 * Builds zip archives in memory and reads them back through libzip. On the write side, make_member
 * deflates one piece of content with zlib, and build_zip_archive feeds the finished members to
 * libzip through a callback source that passes their bytes on without compressing again. Members
 * are independent of each other until that last step, which pulls their data during zip_close. On
 * the read side, ZipReader opens an archive over bytes it does not own, answers questions about
 * its members by index, and inflates one member at a time. Failures surface as
 * MoxalProjPackageError.
 */
#include "core/package/package_zip.h"

#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <memory>

#include "core/package/moxalproj_package.h"

namespace moxal::package {

namespace {

const char* const kNotZip = "Package payload is not a valid zip archive.";

// A zip_source that hands libzip data which is already deflated. Its stat
// reports the compression method, sizes and CRC, so libzip copies the bytes
// instead of compressing them again.
struct PrecompressedState {
    // Borrowed from the vector given to build_zip_archive, which must stay alive and unchanged
    // until zip_close has pulled the bytes.
    const ZipMember* member;
    // Position of the next read within the compressed bytes, not within the original content.
    std::uint64_t offset = 0;
    zip_error_t error;
};

// libzip drives this as a small state machine: it asks for the stat, opens, reads until a read
// gives 0, closes, and finally frees. The returned number means something different for each
// command, with -1 for failure.
zip_int64_t precompressed_callback(void* userdata, void* data, zip_uint64_t len,
                                   zip_source_cmd_t cmd) {
    auto* state = static_cast<PrecompressedState*>(userdata);
    const std::string& bytes = state->member->data;
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            // Rewinding on open lets libzip go through the same source more than once.
            state->offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // Hands out at most what is left. With 100 compressed bytes and a 64-byte buffer,
            // successive reads give 64, 36 and then 0, and that 0 tells libzip the data has ended.
            std::uint64_t n = std::min<std::uint64_t>(len, bytes.size() - state->offset);
            std::memcpy(data, bytes.data() + state->offset, n);
            state->offset += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &state->error);
            if (st == nullptr) {
                return -1;
            }
            zip_stat_init(st);
            // libzip trusts just the fields flagged here. Method, CRC and both sizes have to be
            // flagged together, otherwise it could not take the data as finished deflate output
            // and copy it through.
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                        ZIP_STAT_MTIME;
            // The size and the CRC describe the original content, while comp_size counts the
            // deflated bytes held in the member.
            st->size = state->member->size;
            st->comp_size = bytes.size();
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = state->member->crc;
            st->mtime = state->member->mtime;
            // A successful stat reports the number of bytes filled in, unlike open and close,
            // which report 0.
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&state->error, data, len);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&state->error);
            // The state belongs to the source from its creation on, so it ends here and nothing
            // may use it after this command.
            delete state;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&state->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// Passes ownership of a new state to the returned source. If libzip cannot create the source, it
// sends no free command, so the state is released by hand and the result is null.
zip_source_t* member_source(zip_t* archive, const ZipMember& member) {
    auto* state = new PrecompressedState{&member, 0, {}};
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, precompressed_callback, state);
    if (source == nullptr) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

// Copies the message before zip_error_fini, since the text may belong to the error object being
// released.
[[noreturn]] void fail_build(zip_error_t* error) {
    std::string cause = zip_error_strerror(error);
    zip_error_fini(error);
    throw MoxalProjPackageError("Could not build the package archive.", cause);
}

void add_members(zip_t* archive, const std::vector<ZipMember>& members) {
    for (const ZipMember& member : members) {
        zip_source_t* source = member_source(archive, member);
        // zip_file_add takes over the source when it succeeds; on failure the source still belongs
        // to this function and is freed below. A name that is already in the archive is such a
        // failure, because no overwrite flag is given.
        zip_int64_t index = source == nullptr ? -1
                                              : zip_file_add(archive, member.name.c_str(), source,
                                                             ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            if (source != nullptr) {
                zip_source_free(source);
            }
            // The message is read here while the archive is still open; build_zip_archive discards
            // the archive once this exception reaches it.
            throw MoxalProjPackageError("Could not build the package archive.",
                                        zip_strerror(archive));
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), member.mtime, 0);
    }
}

// Expects a source whose content is complete, as the target buffer is after zip_close. The whole
// archive is fetched in one read, and a shorter result counts as a failure.
std::string read_whole_source(zip_source_t* source) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(source, &st) < 0 || zip_source_open(source) < 0) {
        throw MoxalProjPackageError("Could not build the package archive.");
    }
    std::string out(st.size, '\0');
    zip_int64_t n = zip_source_read(source, out.data(), out.size());
    zip_source_close(source);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
        throw MoxalProjPackageError("Could not build the package archive.");
    }
    return out;
}

}  // namespace

ZipMember make_member(std::string name, std::string_view content, std::time_t mtime) {
    ZipMember member;
    member.name = std::move(name);
    member.size = content.size();
    member.mtime = mtime;
    const auto* in = reinterpret_cast<const Bytef*>(content.data());
    // The checksum covers the uncompressed content, as the zip format requires; the inner call
    // supplies zlib's starting value.
    member.crc = static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), in, static_cast<uInt>(content.size())));
    z_stream zs{};
    // Negative window bits select raw deflate without zlib's header and trailer, which is the form
    // stored inside a zip member.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings chosen above, so it is asked for after deflateInit2. A
    // buffer of that size lets a single Z_FINISH call complete the stream.
    member.data.resize(deflateBound(&zs, static_cast<uLong>(content.size())));
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(content.size());
    zs.next_out = reinterpret_cast<Bytef*>(member.data.data());
    zs.avail_out = static_cast<uInt>(member.data.size());
    int rc = deflate(&zs, Z_FINISH);
    member.data.resize(zs.total_out);
    // Runs before the result is checked, so that zlib's internal memory is released on the failing
    // path too.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        throw MoxalProjPackageError("Could not compress package member: " + member.name);
    }
    return member;
}

std::string build_zip_archive(const std::vector<ZipMember>& members) {
    if (members.empty()) {
        // libzip writes nothing for an archive without entries; an empty zip
        // is its end-of-central-directory record alone.
        return std::string("PK\x05\x06", 4) + std::string(18, '\0');
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (target == nullptr) {
        fail_build(&error);
    }
    // The extra reference keeps the buffer alive past zip_close, which drops the archive's own
    // reference; without it there would be nothing left to read the result from.
    zip_source_keep(target);
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> guard(target, zip_source_free);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        fail_build(&error);
    }
    try {
        add_members(archive, members);
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    // The headers and member data are written at this point. A failed close leaves the archive
    // open, so it must still be discarded, after its error text has been copied.
    if (zip_close(archive) < 0) {
        std::string cause = zip_strerror(archive);
        zip_discard(archive);
        throw MoxalProjPackageError("Could not build the package archive.", cause);
    }
    zip_error_fini(&error);
    return read_whole_source(target);
}

ZipReader::ZipReader(std::string_view archive) {
    if (archive.empty()) {
        throw MoxalProjPackageError(kNotZip, "empty archive");
    }
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the bytes, which stay with the caller.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (source != nullptr) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (archive_ == nullptr) {
            // Opening takes over the source only on success.
            zip_source_free(source);
        }
    }
    if (archive_ == nullptr) {
        std::string cause = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw MoxalProjPackageError(kNotZip, cause);
    }
    zip_error_fini(&error);
    count_ = static_cast<std::size_t>(std::max<zip_int64_t>(0, zip_get_num_entries(archive_, 0)));
}

ZipReader::~ZipReader() {
    if (archive_ != nullptr) {
        zip_discard(archive_);
    }
}

std::string ZipReader::name(std::size_t index) const {
    const char* name = zip_get_name(archive_, index, 0);
    return name != nullptr ? std::string(name) : std::string();
}

ZipReader::MemberInfo ZipReader::info(std::size_t index) const {
    zip_stat_t st;
    zip_stat_init(&st);
    MemberInfo info;
    if (zip_stat_index(archive_, index, 0, &st) == 0) {
        info.name = st.name != nullptr ? st.name : "";
        info.size = st.size;
        info.compressed_size = st.comp_size;
        info.method = st.comp_method;
        info.mtime = st.mtime;
    }
    return info;
}

std::uint64_t ZipReader::total_declared_size() const {
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        std::uint64_t size = info(i).size;
        // Saturates instead of wrapping: with 5 left below the maximum, a declared size of 10
        // gives the maximum, so a limit test on the total cannot be passed by overflow. A member
        // whose stat fails adds 0.
        total = size > UINT64_MAX - total ? UINT64_MAX : total + size;
    }
    return total;
}

std::optional<std::size_t> ZipReader::find(std::string_view name) const {
    // The copy supplies the terminating zero that libzip needs and a string_view may lack. Flags
    // of 0 ask for an exact, case-sensitive match.
    zip_int64_t index = zip_name_locate(archive_, std::string(name).c_str(), 0);
    if (index < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

std::string ZipReader::read(std::size_t index) const {
    zip_stat_t st;
    zip_stat_init(&st);
    // Without a declared size there is no limit to hold the inflated data against, so such a
    // member is refused before it is opened.
    bool ok = zip_stat_index(archive_, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0;
    zip_file_t* file = ok ? zip_fopen_index(archive_, index, 0) : nullptr;
    ok = file != nullptr;
    std::string out;
    if (ok) {
        // The content grows as it is read and may not pass the size the
        // archive declares (which the caller has checked): a member that
        // inflates to more is damaged, whatever its header says.
        char piece[1 << 16];
        zip_int64_t n = 0;
        while ((n = zip_fread(file, piece, sizeof piece)) > 0) {
            if (out.size() + static_cast<std::uint64_t>(n) > st.size) {
                // Marks the overrun as a failure, so the final test rejects the member just as it
                // does a read error.
                n = -1;
                break;
            }
            out.append(piece, static_cast<std::size_t>(n));
        }
        // Reading on to the end is what makes libzip check the CRC.
        ok = n == 0 && out.size() == st.size;
        zip_fclose(file);
    }
    if (!ok) {
        throw MoxalProjPackageError("Could not read package member: " + name(index),
                                    zip_strerror(archive_));
    }
    return out;
}

}  // namespace moxal::package
