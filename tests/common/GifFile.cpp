#include "common/GifFile.h"

#include <QByteArray>
#include <QFile>

namespace {

// LZW codes packed from the lowest bit, as GIF stores them.
struct BitWriter {
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;

    void put(int code, int width)
    {
        buffer |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.append(char(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    }
    void flush()
    {
        if (bits > 0)
            bytes.append(char(buffer & 0xFF));
        buffer = 0;
        bits = 0;
    }
};

void put16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

} // namespace

bool writeGif(const QString &path, int width, int height)
{
    QByteArray out("GIF89a");
    put16(out, width);
    put16(out, height);
    out.append(char(0x80)); // global colour table of two entries
    out.append(char(0));
    out.append(char(0));
    out.append(QByteArray("\x20\x40\x80\xff\xff\xff", 6));
    out.append(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    out.append(char(0));

    // Every pixel a literal code of 9 bits, with a clear code often enough that the decoder's
    // table never widens the codes.
    const int minimum = 8;
    const int clear = 1 << minimum;
    BitWriter writer;
    writer.put(clear, minimum + 1);
    int sinceClear = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (sinceClear == 250) {
                writer.put(clear, minimum + 1);
                sinceClear = 0;
            }
            writer.put((x / 8 + y / 8) % 2, minimum + 1);
            ++sinceClear;
        }
    }
    writer.put(clear + 1, minimum + 1);
    writer.flush();

    out.append(char(minimum));
    for (qsizetype i = 0; i < writer.bytes.size(); i += 255) {
        const QByteArray block = writer.bytes.mid(i, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    out.append(';');

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}
