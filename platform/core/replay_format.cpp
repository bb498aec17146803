// replay_format.cpp -- writing the recording's header, blocks and end, and reading a whole file
// back with every length, count and value checked before it is used.
#include "platform/core/replay_format.h"

#include <cstring>

#include "platform/core/checksum.h"

namespace {

// Turns a recording into bytes and back. A file is one RecordingHeader, any number of AppendBlock
// blocks and one AppendEnd, each closed by a CRC, with fixed-size numbers stored low byte first.
// ParseRecording takes them in that order through a Reader that only moves forward, and gives each
// block's payload a Reader of its own, so that no record can run into the next block. Most
// positions are stored as steps from the record before, so one Cursor lives through all the
// blocks. The first failure ends the parse with its reason in *error.
const uint8_t kMagic[kRecordingHeaderMagic] = {'S', 'E', 'A', 'R', 'E', 'C', '\r', '\n'};
constexpr uint8_t kBlockTag = 'B';
constexpr uint8_t kEndTag = 'E';

// The bytes not yet read; every read checks that they are there.
struct Reader {
    const uint8_t* at;
    size_t left;
    // A null out skips the bytes. On failure nothing is consumed, which ReadHeader relies on to
    // tell an empty file from a short one.
    bool Take(void* out, size_t n) {
        if (left < n) return false;
        if (out) std::memcpy(out, at, n);
        at += n;
        left -= n;
        return true;
    }
    bool Byte(uint8_t* out) { return Take(out, 1); }
    bool Fixed32(uint32_t* out) {
        uint8_t b[4];
        if (!Take(b, 4)) return false;
        *out = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
        return true;
    }
    bool Fixed64(uint64_t* out) {
        uint32_t low, high;
        if (!Fixed32(&low) || !Fixed32(&high)) return false;
        *out = (uint64_t)high << 32 | low;
        return true;
    }
    // Seven bits a byte, lowest group first, with the top bit set while more follow: AC 02 is 0x2C
    // + (2 << 7) = 300. A value over limit fails, though its bytes are consumed and *out is
    // written.
    bool Varint(uint64_t* out, uint64_t limit) {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b;
            if (!Byte(&b)) return false;
            // The tenth byte has room for bit 63 alone; other value bits would be shifted out
            // unnoticed. If it also asks for another byte, the loop runs out and the read fails.
            if (shift == 63 && (b & 0x7E)) return false;
            value |= (uint64_t)(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                *out = value;
                return value <= limit;
            }
        }
        return false;
    }
    // The limit is itself 32 bits wide, so the narrowing below loses nothing. On failure *out is
    // left alone.
    bool Varint32(uint32_t* out, uint32_t limit = UINT32_MAX) {
        uint64_t value;
        if (!Varint(&value, limit)) return false;
        *out = (uint32_t)value;
        return true;
    }
};

// A running position (a look, a call, a frame) advanced by a recorded step, never past limit.
bool Advance(uint64_t* position, uint32_t step, uint64_t limit) {
    *position += step;
    // The sum is made in 64 bits, so a step that takes a 32-bit position over its limit is seen
    // here instead of wrapping round to a small number.
    return *position <= limit;
}

// A name the program opened by itself: relative, inside its folder, plain characters.
bool PlainFileName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    for (char c : name)
        if ((unsigned char)c < 0x20 || (unsigned char)c >= 0x7F || c == '\\') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        // Only a whole part equal to ".." is refused: "a/../b" fails and "a..b" passes.
        if (name.compare(start, slash - start, "..") == 0 && slash - start == 2) return false;
        start = slash + 1;
    }
    return true;
}

// The positions the records of one recording have reached, for the steps of the next ones.
struct Cursor {
    uint32_t reading = 0;
    uint64_t look = 0, focusCall = 0, shownCall = 0, screenCall = 0, soundCall = 0, frame = 0;
    // Tells the first frame record, whose step may be 0, from the later ones, whose step may not.
    bool anyFrame = false;
};

// Each kind of record: false when it is damaged, with *error set only where a more telling reason
// than a damaged record is known.
bool ReadClock(Reader& r, Recording* out, Cursor& at, std::string*) {
    uint32_t step = 0;
    if (!r.Varint32(&step)) return false;
    // Unlike the other positions this one has no limit and wraps at 32 bits: from 0xFFFFFFF0 a
    // step of 0x20 gives 0x10.
    at.reading += step;
    out->clock.push_back(at.reading);
    return true;
}

// Keys, closes, mouse events and text all advance the same at.look, so out->input stays in order
// of looks across the four kinds.
bool ReadInput(Reader& r, bool close, Recording* out, Cursor& at) {
    RecordedInput input{0, close, 0, 0};
    uint32_t step = 0;
    if (!r.Varint32(&step) || !Advance(&at.look, step, kMaxRecordedLooks)) return false;
    // A close record ends after its step; the key and its bits are stored for keys only.
    if (!input.close && (!r.Byte(&input.key) || !r.Byte(&input.bits) || input.bits > 7)) return false;
    input.look = (uint32_t)at.look;
    out->input.push_back(input);
    return true;
}
bool ReadKey(Reader& r, Recording* out, Cursor& at, std::string*) {
    return ReadInput(r, false, out, at);
}
bool ReadClose(Reader& r, Recording* out, Cursor& at, std::string*) {
    return ReadInput(r, true, out, at);
}

// A signed 16-bit value kept as its unsigned word.
bool ReadWord(Reader& r, int16_t* out) {
    // Negative values come as large words: -1 is stored as 65535, and a word above that is refused
    // before it could be cut to 16 bits.
    uint32_t word = 0;
    if (!r.Varint32(&word, 0xFFFF)) return false;
    *out = (int16_t)(uint16_t)word;
    return true;
}

bool ReadMouse(Reader& r, Recording* out, Cursor& at, std::string*) {
    RecordedInput input{0, false, 0, 0};
    input.mouse = true;
    uint32_t step = 0;
    if (!r.Varint32(&step) || !Advance(&at.look, step, kMaxRecordedLooks)) return false;
    if (!r.Byte(&input.action) || input.action > 7 || !r.Byte(&input.held) || input.held > 0x1F) return false;
    if (!ReadWord(r, &input.x) || !ReadWord(r, &input.y) || !ReadWord(r, &input.wheel)) return false;
    input.look = (uint32_t)at.look;
    out->input.push_back(input);
    return true;
}

bool ReadText(Reader& r, Recording* out, Cursor& at, std::string*) {
    RecordedInput input{0, false, 0, 0};
    uint32_t step = 0;
    uint8_t length = 0;
    if (!r.Varint32(&step) || !Advance(&at.look, step, kMaxRecordedLooks) || !r.Byte(&length) || length == 0)
        return false;
    input.text.resize(length);
    // The length is a single byte, so at most 255 characters were made room for before this check.
    // A zero byte inside is refused, so the text has the same length when used as a C string.
    if (!r.Take(&input.text[0], length) || input.text.find('\0') != std::string::npos) return false;
    input.look = (uint32_t)at.look;
    out->input.push_back(input);
    return true;
}

// The caller passes its own counter and list, so focus and shown answers are numbered
// independently of each other.
bool ReadYesOrNo(Reader& r, uint64_t& call, std::vector<RecordedAnswer>& answers) {
    uint32_t step = 0;
    uint8_t value;
    if (!r.Varint32(&step) || !Advance(&call, step, UINT32_MAX) || !r.Byte(&value) || value > 1) return false;
    answers.push_back({(uint32_t)call, value, 0});
    return true;
}
bool ReadFocus(Reader& r, Recording* out, Cursor& at, std::string*) {
    return ReadYesOrNo(r, at.focusCall, out->focus);
}
bool ReadShown(Reader& r, Recording* out, Cursor& at, std::string*) {
    return ReadYesOrNo(r, at.shownCall, out->shown);
}

bool ReadScreen(Reader& r, Recording* out, Cursor& at, std::string*) {
    RecordedAnswer answer{};
    uint32_t step = 0;
    if (!r.Varint32(&step) || !Advance(&at.screenCall, step, UINT32_MAX) ||
        !r.Varint32(&answer.value, 65535) || !r.Varint32(&answer.second, 65535))
        return false;
    answer.call = (uint32_t)at.screenCall;
    out->screen.push_back(answer);
    return true;
}

// The order is stored as a whole number, not a step, and is not checked here: PutBoxesInOrder
// sorts the boxes once all of them are known.
bool ReadBox(Reader& r, Recording* out, Cursor&, std::string* error) {
    RecordedBox box{};
    if (!r.Varint32(&box.order) || !r.Varint32(&box.answer, 0xFFFF)) return false;
    if (!r.Varint32(&box.dispatches, kMaxBoxDispatches)) {
        *error = "a box that looks at its messages more often than any run does";
        return false;
    }
    if (!r.Fixed64(&box.text)) return false;
    out->boxes.push_back(box);
    return true;
}

bool ReadAudio(Reader& r, Recording* out, Cursor&, std::string*) {
    uint8_t present;
    RecordedAudio audio{};
    if (!r.Byte(&present) || present > 1 || !r.Varint32(&audio.rate, 1000000)) return false;
    audio.present = present;
    // A device that is present needs a rate; an absent one may carry any rate within the limit.
    if (audio.present && audio.rate == 0) return false;
    out->audio.push_back(audio);
    return true;
}

bool ReadFile(Reader& r, Recording* out, Cursor&, std::string* error) {
    uint8_t length;
    RecordedFile file{};
    // The name is copied straight from r.at below, not through Take, so the bytes left must be
    // checked here first.
    if (!r.Byte(&length) || length == 0 || r.left < length) return false;
    file.name.assign((const char*)r.at, length);
    r.Take(nullptr, length);
    if (!PlainFileName(file.name)) {
        *error = "a data file's name that is not a plain name in the program's folder";
        return false;
    }
    if (!r.Varint(&file.size, kMaxDataFileSize) || !r.Fixed64(&file.checksum)) return false;
    out->files.push_back(std::move(file));
    return true;
}

// Holds the same kind of name as ReadFile, under the same rule, but no size or checksum, as there
// was no file to take them from.
bool ReadMissing(Reader& r, Recording* out, Cursor&, std::string* error) {
    uint8_t length;
    if (!r.Byte(&length) || length == 0 || r.left < length) return false;
    std::string name((const char*)r.at, length);
    r.Take(nullptr, length);
    if (!PlainFileName(name)) {
        *error = "a data file's name that is not a plain name in the program's folder";
        return false;
    }
    out->missing.push_back(std::move(name));
    return true;
}

bool ReadSound(Reader& r, Recording* out, Cursor& at, std::string*) {
    uint32_t step = 0;
    uint8_t status;
    if (!r.Varint32(&step) || !Advance(&at.soundCall, step, UINT32_MAX) || !r.Byte(&status) || status > 7)
        return false;
    out->sound.push_back({(uint32_t)at.soundCall, status, 0});
    return true;
}

bool ReadSaved(Reader& r, Recording* out, Cursor&, std::string*) {
    RecordedSaved saved{};
    uint8_t length, found;
    uint64_t size;
    if (!r.Byte(&length) || length == 0 || length > kMaxSavedNameLength || r.left < length) return false;
    saved.name.assign((const char*)r.at, length);
    r.Take(nullptr, length);
    // Both the limit and the bytes left are checked before the contents are copied, so a false
    // size cannot cause a large allocation or a read past the payload.
    if (!r.Byte(&found) || found > 1 || !r.Varint(&size, kMaxSavedFileBytes) || r.left < size) return false;
    // A file that was not found cannot have contents; one that was found may be empty.
    if (!found && size != 0) return false;
    saved.found = found;
    saved.contents.assign((const char*)r.at, (size_t)size);
    r.Take(nullptr, (size_t)size);
    out->saved.push_back(std::move(saved));
    return true;
}

bool ReadFrame(Reader& r, Recording* out, Cursor& at, std::string*) {
    uint64_t checksum;
    uint32_t step = 0;
    // The limit is one below the largest 32-bit number because ReadEnd wants a frame count greater
    // than the last frame, and that count must fit 32 bits too. A later step of 0 would give one
    // frame two checksums.
    if (!r.Varint32(&step) || (at.anyFrame && step == 0) || !Advance(&at.frame, step, UINT32_MAX - 1) ||
        !r.Fixed64(&checksum))
        return false;
    at.anyFrame = true;
    out->frames.push_back({(uint32_t)at.frame, checksum});
    return true;
}

using RecordReader = bool (*)(Reader& r, Recording* out, Cursor& at, std::string* error);

// The reader of each kind, by its number (RecordKind); null where no kind is.
RecordReader ReaderOfKind(uint8_t kind) {
    switch ((RecordKind)kind) {
        case RecordKind::kClock:
            return ReadClock;
        case RecordKind::kKey:
            return ReadKey;
        case RecordKind::kClose:
            return ReadClose;
        case RecordKind::kFocus:
            return ReadFocus;
        case RecordKind::kShown:
            return ReadShown;
        case RecordKind::kScreen:
            return ReadScreen;
        case RecordKind::kBox:
            return ReadBox;
        case RecordKind::kAudio:
            return ReadAudio;
        case RecordKind::kFile:
            return ReadFile;
        case RecordKind::kFrame:
            return ReadFrame;
        case RecordKind::kMissing:
            return ReadMissing;
        case RecordKind::kSound:
            return ReadSound;
        case RecordKind::kMouse:
            return ReadMouse;
        case RecordKind::kText:
            return ReadText;
        case RecordKind::kSaved:
            return ReadSaved;
    }
    // The kind is a raw byte from the file, so it may match no case; ReadRecord reports the null
    // as an unknown kind.
    return nullptr;
}

bool ReadRecord(Reader& r, Recording* out, Cursor& at, std::string* error) {
    uint8_t kind = 0;
    // Cannot fail: ReadBlock calls this only while the payload has bytes left.
    r.Byte(&kind);
    RecordReader read = ReaderOfKind(kind);
    if (!read) {
        *error = "a record of an unknown kind (" + std::to_string(kind) + ")";
        return false;
    }
    // Emptied so that, after a failure, an empty text shows that the reader gave no reason of its
    // own.
    error->clear();
    if (read(r, out, at, error)) return true;
    if (error->empty()) *error = "a damaged record (of kind " + std::to_string(kind) + ")";
    return false;
}

bool ReadHeader(Reader& r, Recording* out, std::string* error) {
    const uint8_t* start = r.at;
    uint8_t magic[kRecordingHeaderMagic];
    if (!r.Take(magic, sizeof magic)) {
        *error = r.left == 0 && r.at == start ? "empty" : "cut short inside its header";
        return false;
    }
    if (std::memcmp(magic, kMagic, sizeof magic) != 0) {
        *error = "not a recording";
        return false;
    }
    uint8_t format[2], length;
    if (!r.Take(format, 2)) {
        *error = "cut short inside its header";
        return false;
    }
    uint16_t version = (uint16_t)(format[0] | format[1] << 8);
    // Checked before the CRC, so that a recording of another format is reported as such and not as
    // damaged.
    if (version != kRecordingFormat) {
        *error = "a recording of format " + std::to_string(version) + "; this program reads format " +
                 std::to_string(kRecordingFormat);
        return false;
    }
    uint32_t crc = 0;
    length = 0;
    if (!r.Byte(&length) || r.left < length) {
        *error = "cut short inside its header";
        return false;
    }
    if (length > kMaxVersionLength) {
        *error = "a damaged header";
        return false;
    }
    out->version.assign((const char*)r.at, length);
    r.Take(nullptr, length);
    if (!r.Fixed32(&out->rowStride) || !r.Fixed32(&crc)) {
        *error = "cut short inside its header";
        return false;
    }
    // The reader now stands just past the stored CRC, so the 4 bytes taken off are the CRC itself,
    // and everything from the magic to the row stride is covered.
    if (crc != Crc32(start, (size_t)(r.at - start) - 4) || out->rowStride == 0 ||
        out->rowStride > kMaxRowStride) {
        *error = "a damaged header";
        return false;
    }
    return true;
}

}  // namespace

// The counterpart of Reader::Varint. 0 gives the single byte 00, 127 gives 7F, and 128 is the
// first to need two, 80 01.
void PutVarint(std::vector<uint8_t>& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back((uint8_t)(value | 0x80));
        value >>= 7;
    }
    out.push_back((uint8_t)value);
}

// Shifts out the bytes one by one, so the result is the same whatever the byte order of the host.
void PutFixed32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; i++) out.push_back((uint8_t)(value >> (8 * i)));
}

void PutFixed64(std::vector<uint8_t>& out, uint64_t value) {
    PutFixed32(out, (uint32_t)value);
    PutFixed32(out, (uint32_t)(value >> 32));
}

std::vector<uint8_t> RecordingHeader(const char* version, uint32_t rowStride) {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.push_back((uint8_t)kRecordingFormat);
    out.push_back((uint8_t)(kRecordingFormat >> 8));
    size_t length = std::strlen(version);
    // A longer version is cut, since ReadHeader refuses any length above this.
    if (length > kMaxVersionLength) length = kMaxVersionLength;
    out.push_back((uint8_t)length);
    out.insert(out.end(), version, version + length);
    PutFixed32(out, rowStride);
    // Has to come last: the CRC covers all the bytes put so far.
    PutFixed32(out, Crc32(out.data(), out.size()));
    return out;
}

// The payload must be whole records, 1 to kMaxRecordingBlock bytes in total, or ReadBlock will
// refuse the file. The CRC covers the payload but not the tag or the length.
void AppendBlock(std::vector<uint8_t>& out, const uint8_t* payload, size_t size) {
    out.push_back(kBlockTag);
    PutFixed32(out, (uint32_t)size);
    out.insert(out.end(), payload, payload + size);
    PutFixed32(out, Crc32(payload, size));
}

void AppendEnd(std::vector<uint8_t>& out, RecordingEnd end, uint32_t looks, uint32_t frames,
               uint32_t readings) {
    // out may already hold the rest of the file, and the end's CRC covers only its own 14 bytes,
    // from the tag to the readings.
    size_t start = out.size();
    out.push_back(kEndTag);
    out.push_back((uint8_t)end);
    PutFixed32(out, looks);
    PutFixed32(out, frames);
    PutFixed32(out, readings);
    PutFixed32(out, Crc32(out.data() + start, out.size() - start));
}

namespace {

// The boxes go back in the order they were shown: each number once, none missing.
bool PutBoxesInOrder(Recording* out, std::string* error) {
    // UINT32_MAX marks a place still free. There are as many places as boxes, so if every number
    // is in range and none comes twice, no place is left over: 0, 2, 2 fails at the second 2, and
    // 1, 2, 3 fails at the 3.
    std::vector<RecordedBox> shown(out->boxes.size(), RecordedBox{UINT32_MAX, 0, 0, 0});
    for (const RecordedBox& box : out->boxes) {
        if (box.order >= shown.size() || shown[box.order].order != UINT32_MAX) {
            *error = "boxes that are not numbered in the order they were shown";
            return false;
        }
        shown[box.order] = box;
    }
    out->boxes = std::move(shown);
    return true;
}

// The end, its tag read from start: the last thing in the file, with counts that hold the records.
bool ReadEnd(Reader& r, const uint8_t* start, const Cursor& at, Recording* out, std::string* error) {
    uint8_t end = 0;
    uint32_t readings = 0, crc = 0;
    if (!r.Byte(&end) || !r.Fixed32(&out->looks) || !r.Fixed32(&out->frameCount) || !r.Fixed32(&readings) ||
        !r.Fixed32(&crc)) {
        *error = "cut short inside its end";
        return false;
    }
    // The CRC includes the tag, which ParseRecording has already read; that is why start is passed
    // in beside the reader.
    if (crc != Crc32(start, kRecordingEndSize - 4) || end > (uint8_t)RecordingEnd::kUnfinished) {
        *error = "a damaged end";
        return false;
    }
    out->end = (RecordingEnd)end;
    if (r.left) {
        *error = "followed by " + std::to_string(r.left) + " bytes after its end";
        return false;
    }
    if (!PutBoxesInOrder(out, error)) return false;
    // The counts the records reached must fit inside those the end gives.
    if (readings != out->clock.size() || out->looks > kMaxRecordedLooks || at.look > out->looks ||
        (at.anyFrame && at.frame >= out->frameCount)) {
        *error = "an end whose counts do not match its records";
        return false;
    }
    return true;
}

// A block, its tag read: its length, its records and its check.
bool ReadBlock(Reader& r, unsigned block, Cursor& at, Recording* out, std::string* error) {
    std::string where = "block " + std::to_string(block);
    uint32_t length = 0, crc = 0;
    if (!r.Fixed32(&length)) {
        *error = "cut short inside " + where;
        return false;
    }
    if (length == 0 || length > kMaxRecordingBlock) {
        *error = where + " claims " + std::to_string(length) + " bytes, more than any recording writes";
        if (length == 0) *error = where + " is empty";
        return false;
    }
    // The 4 bytes more are the block's CRC. With them known to be there, the two reads below
    // cannot fail, and their results are not looked at.
    if (r.left < (size_t)length + 4) {
        *error = "cut short inside " + where;
        return false;
    }
    Reader payload{r.at, length};
    r.Take(nullptr, length);
    r.Fixed32(&crc);
    // Compared before any record is read, so damaged bytes are reported as a damaged block and not
    // as some odd record.
    if (crc != Crc32(payload.at, length)) {
        *error = where + " is damaged (its check does not match)";
        return false;
    }
    // Each record takes at least its kind byte, so this ends. The records must fill the payload
    // exactly; one that runs over its end fails as damaged.
    while (payload.left)
        if (!ReadRecord(payload, out, at, error)) {
            *error = where + " holds " + *error;
            return false;
        }
    return true;
}

}  // namespace

// Looks at the magic alone, so a true answer says nothing about the format or about damage;
// ParseRecording finds those.
bool StartsAsRecording(const uint8_t* bytes, size_t size) {
    return size >= sizeof kMagic && std::memcmp(bytes, kMagic, sizeof kMagic) == 0;
}

// Everything is copied into *out, so bytes need only last for the call. *out is reset first, but
// after a failure it may hold the records read up to then and should not be used.
bool ParseRecording(const uint8_t* bytes, size_t size, Recording* out, std::string* error) {
    *out = Recording();
    if (size > kMaxRecordingFile) {
        *error = "larger than any recording (" + std::to_string(size) + " bytes)";
        return false;
    }
    Reader r{bytes, size};
    if (!ReadHeader(r, out, error)) return false;
    Cursor at;
    // The file gives no count of blocks: the loop runs until the end tag or a failure. The number
    // serves only the error texts and starts at 1.
    for (unsigned block = 1;; block++) {
        // Kept from before the tag is read, for the CRC in ReadEnd.
        const uint8_t* start = r.at;
        uint8_t tag;
        if (!r.Byte(&tag)) {
            *error = "cut short before its end";
            return false;
        }
        if (tag == kEndTag) return ReadEnd(r, start, at, out, error);
        if (tag != kBlockTag) {
            *error = "damaged at block " + std::to_string(block) + " (no block starts there)";
            return false;
        }
        if (!ReadBlock(r, block, at, out, error)) return false;
    }
}
