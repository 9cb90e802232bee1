/*
 * Encodes and decodes the layers around the zip archive: the header, the exclusive-or and the zlib
 * stream. Compression cuts the input into pieces, deflates them in parallel and joins them in
 * order between a zlib header and a combined checksum. Decompression runs on one thread and grows
 * its output step by step, so that a stream which expands too far is stopped at the limit. A
 * payload view from split_package_bytes points into the caller's buffer, which must stay alive and
 * unchanged while the view is used.
 */
#include "core/package/package_codec.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "core/package/moxalproj_package.h"
#include "core/package/parallel.h"

namespace moxal::package {

namespace {

constexpr std::size_t kChunkSize = std::size_t{1} << 20;  // input bytes per parallel piece
constexpr std::size_t kWindow = std::size_t{1} << 15;     // deflate's 32 KiB history

// Starts at the last byte, the most significant one: 2C 01 followed by six zero bytes gives
// 0x012C, or 300. The cast to unsigned char keeps bytes above 0x7F from being sign-extended.
std::uint64_t read_le64(std::string_view bytes) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    }
    return value;
}

const char* zlib_message(const z_stream& stream, int code) {
    return stream.msg != nullptr ? stream.msg : zError(code);
}

// Raw deflate of one piece. Every piece but the last ends with a sync flush
// (byte-aligned, not final); the last one ends the deflate stream.
std::string deflate_piece(std::string_view data, std::size_t begin, std::size_t end, bool last) {
    z_stream zs{};
    // Negative window bits select raw deflate, without header or checksum; zlib_compress_level9
    // adds one of each for the whole stream.
    if (deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw MoxalProjPackageError("Could not compress package payload.");
    }
    // Matches may then refer back into the previous piece, as they could in a single pass. The
    // decoder has that text in its window because the pieces are joined in order.
    if (begin > 0) {
        std::size_t dict_begin = begin > kWindow ? begin - kWindow : 0;
        deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(data.data() + dict_begin),
                             static_cast<uInt>(begin - dict_begin));
    }
    // The extra 16 bytes leave room for the marker that a sync flush adds. The single deflate call
    // below needs space for the whole result.
    std::string out(deflateBound(&zs, static_cast<uLong>(end - begin)) + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + begin));
    zs.avail_in = static_cast<uInt>(end - begin);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
    // A middle piece must have consumed its input, and the last must have ended the stream;
    // anything else would leave a gap in the joined output.
    bool ok = last ? rc == Z_STREAM_END : (rc == Z_OK && zs.avail_in == 0);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (!ok) {
        throw MoxalProjPackageError("Could not compress package payload.", zError(rc));
    }
    return out;
}

}  // namespace

std::string pack_header(std::uint64_t payload_length) {
    std::string header(MAGIC);
    header.push_back(static_cast<char>(VERSION));
    header.push_back(static_cast<char>(FLAG_SCRAMBLED));
    // Least significant byte first: a length of 300 is stored as 2C 01 and six zero bytes.
    for (int i = 0; i < 8; ++i) {
        header.push_back(static_cast<char>((payload_length >> (8 * i)) & 0xFF));
    }
    return header;
}

RawPayload split_package_bytes(std::string_view file_bytes) {
    // Comes first because the fixed offsets below need all 19 bytes: magic at 0 to 8, version at
    // 9, flags at 10, length at 11 to 18.
    if (file_bytes.size() < HEADER_SIZE) {
        throw MoxalProjPackageError("Invalid package header.");
    }
    if (file_bytes.substr(0, MAGIC.size()) != MAGIC) {
        throw MoxalProjPackageError("File is not a Moxal project package.");
    }
    auto version = static_cast<unsigned char>(file_bytes[9]);
    if (version != VERSION) {
        throw MoxalProjPackageError("Unsupported package version: " + std::to_string(version));
    }
    RawPayload payload;
    payload.flags = static_cast<std::uint8_t>(file_bytes[10]);
    payload.bytes = file_bytes.substr(HEADER_SIZE);
    // The length must match exactly, so extra bytes after the payload are refused as well as
    // missing ones.
    if (payload.bytes.size() != read_le64(file_bytes.substr(11, 8))) {
        throw MoxalProjPackageError("Package payload is truncated or corrupted.");
    }
    return payload;
}

void scramble_in_place(std::string& bytes) {
    for (char& c : bytes) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ OBFUSCATION_KEY);
    }
}

std::string zlib_compress_level9(std::string_view data) {
    // Rounds up: 2.5 MiB gives three pieces of 1, 1 and 0.5 MiB. Empty input still gets one piece,
    // because the stream needs a final block.
    std::size_t pieces = std::max<std::size_t>(1, (data.size() + kChunkSize - 1) / kChunkSize);
    std::vector<std::string> parts(pieces);
    std::vector<uLong> checks(pieces);
    run_parallel(pieces, [&](std::size_t i) {
        std::size_t begin = i * kChunkSize;
        std::size_t end = std::min(data.size(), begin + kChunkSize);
        parts[i] = deflate_piece(data, begin, end, i + 1 == pieces);
        checks[i] =
            adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data() + begin),
                    static_cast<uInt>(end - begin));
    });
    uLong check = checks[0];
    for (std::size_t i = 1; i < pieces; ++i) {
        std::size_t length = std::min(kChunkSize, data.size() - i * kChunkSize);
        // The combination needs the length of the second part, and the checksums must be joined in
        // the order of the pieces.
        check = adler32_combine(check, checks[i], static_cast<z_off_t>(length));
    }
    std::string out = "\x78\xDA";  // deflate, 32 KiB window, "maximum compression" level
    for (const auto& part : parts) {
        out += part;
    }
    // The zlib format stores its Adler-32 checksum with the most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((check >> shift) & 0xFF));
    }
    return out;
}

std::uint64_t expansion_limit(std::uint64_t package_size) {
    constexpr std::uint64_t floor = std::uint64_t{16} << 20;
    constexpr std::uint64_t ceiling = std::uint64_t{2} << 30;
    // Compared before multiplying, so the product cannot overflow. A package of 1,000,000 bytes
    // may expand to 100,000,000; up to 167,772 bytes, the 16 MiB floor applies.
    if (package_size > ceiling / 100) {
        return ceiling;
    }
    return std::max(floor, package_size * 100);
}

std::string zlib_decompress(std::string_view stream, std::uint64_t limit) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        throw MoxalProjPackageError("Could not decompress package payload.", "inflateInit failed");
    }
    // The output grows with what inflate produces; nothing in the stream says
    // how large it will be.
    std::string out;
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    // avail_in is a 32-bit count, so input is handed over in portions of at most 1 GiB; fed counts
    // what has been handed over so far.
    zs.avail_in = static_cast<uInt>(std::min<std::size_t>(stream.size(), 1u << 30));
    std::size_t fed = zs.avail_in;
    int rc = Z_OK;
    bool too_large = false;
    while (rc == Z_OK) {
        // Reached only while the stream has not ended, so a stream that ends at exactly the limit
        // is still accepted.
        if (zs.total_out >= limit) {
            too_large = true;  // more output would pass the limit
            break;
        }
        if (out.size() - zs.total_out < kPiece) {
            // Doubles the buffer, from 64 KiB to 128 KiB and so on, up to one byte past the limit.
            // That spare byte lets inflate show that there is more output than allowed.
            out.resize(std::min<std::uint64_t>(
                limit + 1, std::max<std::size_t>(out.size() * 2, zs.total_out + kPiece)));
        }
        if (zs.avail_in == 0 && fed < stream.size()) {
            zs.avail_in = static_cast<uInt>(std::min<std::size_t>(stream.size() - fed, 1u << 30));
            fed += zs.avail_in;
        }
        // Set again on each pass because resize may have moved the buffer.
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + zs.total_out);
        zs.avail_out =
            static_cast<uInt>(std::min<std::size_t>(out.size() - zs.total_out, 1u << 30));
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && fed == stream.size()) {
            break;  // input ended before the stream did
        }
        if (rc == Z_BUF_ERROR) {
            // With input still to come or output space to be added, Z_BUF_ERROR only means no
            // progress was possible, so the loop goes on.
            rc = Z_OK;
        }
        if (rc == Z_STREAM_END && zs.total_out > limit) {
            too_large = true;
        }
    }
    // Taken before inflateEnd, while the stream state is still in use.
    std::string cause = rc == Z_STREAM_END ? "" : zlib_message(zs, rc);
    if (rc == Z_BUF_ERROR) {
        cause = "incomplete or truncated stream";
    }
    out.resize(std::min<std::uint64_t>(zs.total_out, out.size()));
    inflateEnd(&zs);
    // Tested before rc, which may still be Z_OK here and would give the wrong message.
    if (too_large) {
        throw MoxalProjPackageError(kTooLargeToUnpack);
    }
    if (rc != Z_STREAM_END) {
        throw MoxalProjPackageError("Could not decompress package payload.", cause);
    }
    return out;
}

}  // namespace moxal::package
