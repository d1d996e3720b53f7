#pragma once

// Record layouts of geometries, built field by field from the layout tables,
// and the geometries they describe.

#include "io/MemoryStream.h"
#include "model/geometry/CADGeometries.h"
#include "model/styles/LineStyle.h"
#include "model/styles/StyleFactory.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zor::test {

using ByteVec = std::vector<std::uint8_t>;

// Little-endian record builder. Version: the element record's version, which
// decides whether simple geometries carry their 8 unused bytes.
struct Record {
    std::int32_t version = kFirstElementVersionWithoutPointPad;
    ByteVec v;

    Record& u8(std::uint8_t b) {
        v.push_back(b);
        return *this;
    }
    Record& i32(std::int32_t x) { return value(x); }
    Record& raw(const ByteVec& b) {
        v.insert(v.end(), b.begin(), b.end());
        return *this;
    }
    Record& str(const std::string& s) {
        i32(static_cast<std::int32_t>(s.size()));
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    template <class T>
    Record& value(const T& x) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&x);
        v.insert(v.end(), p, p + sizeof(T));
        return *this;
    }
    // Kind, count, points and, in old element records, 8 bytes of leftovers.
    Record& simple(TGeometryType kind, const TCADArrayPoint& stored) {
        u8(kind).i32(static_cast<std::int32_t>(stored.size()));
        for (const auto& p : stored)
            value(p);
        if (version < kFirstElementVersionWithoutPointPad)
            raw({0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB});
        return *this;
    }
    Record sub() const { return Record{version, {}}; }
};

inline ByteVec Written(const TGeometry& geometry) {
    io::MemoryStream stream;
    GeometryFactory().WriteGeometry(geometry, stream);
    return stream.Bytes();
}

inline std::unique_ptr<TGeometry> ReadAll(const ByteVec& bytes,
                                          std::int32_t version = kFirstElementVersionWithoutPointPad) {
    io::MemoryStream stream(bytes);
    auto geometry = GeometryFactory().ReadGeometry(stream, {version, 0});
    EXPECT_EQ(stream.Position(), stream.Size()) << "record not read to its end";
    return geometry;
}

template <class T>
std::unique_ptr<T> MakeSimple(const TCADArrayPoint& stored) {
    auto g = std::make_unique<T>();
    g->SetPointArray(stored);
    return g;
}

// A small picture whose top-left pixel is red and the rest a gradient.
inline QImage TestImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(40 * x % 256, 60 * y % 256, 200));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    return image;
}

inline ByteVec BitmapBytes(const TBitmap& bitmap) {
    io::MemoryStream stream;
    bitmap.SaveToStream(stream);
    return stream.Bytes();
}

inline ByteVec StyleBytes(const TStyle& style) {
    io::MemoryStream stream;
    StyleFactory().WriteStyle(style, stream);
    return stream.Bytes();
}

} // namespace zor::test
