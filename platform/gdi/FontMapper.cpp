#include "gdi/FontMapper.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zor::gdi {

namespace {

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kSerif = QStringLiteral("DejaVu Serif");
const QString kMono = QStringLiteral("DejaVu Sans Mono");
const QString kCjk = QStringLiteral("WenQuanYi Zen Hei");

struct FaceMapping {
    const char* face; // UTF-8
    const QString* family;
};

// Faces that drawings and the system texts name, and the installed family that stands in.
const FaceMapping kFaceMappings[] = {
    {"MS Sans Serif", &kSans},
    {"Microsoft Sans Serif", &kSans},
    {"Arial", &kSans},
    {"Tahoma", &kSans},
    {"Verdana", &kSans},
    {"Segoe UI", &kSans},
    {"MS Shell Dlg", &kSans},
    {"MS Shell Dlg 2", &kSans},
    {"System", &kSans},
    {"Helvetica", &kSans},
    {"Times New Roman", &kSerif},
    {"MS Serif", &kSerif},
    {"Times", &kSerif},
    {"Courier New", &kMono},
    {"Courier", &kMono},
    {"Fixedsys", &kMono},
    {"Terminal", &kMono},
    {"Lucida Console", &kMono},
    {"Consolas", &kMono},
    {"宋体", &kCjk},
    {"新宋体", &kCjk},
    {"黑体", &kCjk},
    {"楷体", &kCjk},
    {"楷体_GB2312", &kCjk},
    {"仿宋", &kCjk},
    {"仿宋_GB2312", &kCjk},
    {"微软雅黑", &kCjk},
    {"SimSun", &kCjk},
    {"NSimSun", &kCjk},
    {"SimHei", &kCjk},
    {"KaiTi", &kCjk},
    {"KaiTi_GB2312", &kCjk},
    {"FangSong", &kCjk},
    {"FangSong_GB2312", &kCjk},
    {"Microsoft YaHei", &kCjk},
    {"MingLiU", &kCjk},
    {"PMingLiU", &kCjk},
    {"新細明體", &kCjk},
    {"細明體", &kCjk},
};

// Filled on the first call only, so families installed later are not seen; lower-case keys make
// lookups ignore case.
const QHash<QString, QString>& Installed() {
    // Keyed by lower case; the value keeps the family's own spelling.
    static const QHash<QString, QString> families = [] {
        QHash<QString, QString> result;
        for (const QString& family : QFontDatabase::families())
            result.insert(family.toLower(), family);
        return result;
    }();
    return families;
}

QString StandIn(const QString& face) {
    for (const auto& mapping : kFaceMappings) {
        // A linear scan ignoring case; an empty string means the face has no entry.
        if (QString::compare(face, QString::fromUtf8(mapping.face), Qt::CaseInsensitive) == 0)
            return *mapping.family;
    }
    return {};
}

bool IsCjkCharset(std::uint8_t charset) {
    return charset == Charset::ShiftJis || charset == Charset::Hangul || charset == Charset::Gb2312 ||
           charset == Charset::ChineseBig5;
}

void AddIfInstalled(QStringList& list, const QString& family) {
    const auto found = Installed().constFind(family.toLower());
    // Duplicates are skipped, so a face that is itself the CJK family is listed once.
    if (found != Installed().constEnd() && !list.contains(*found))
        list.append(*found);
}

constexpr int kMaxPixelSize = 32767;

} // namespace

QStringList FontFamiliesFor(const Font& font) {
    QStringList families;
    const QString face = font.faceName.trimmed();
    AddIfInstalled(families, face);
    if (families.isEmpty()) {
        QString standIn = StandIn(face);
        if (standIn.isEmpty()) {
            if (IsCjkCharset(font.charset))
                standIn = kCjk;
            else if (font.pitch == Pitch::Fixed)
                standIn = kMono;
            else
                standIn = kSans;
        }
        AddIfInstalled(families, standIn);
    }
    // Added even after a match, so glyphs the chosen family lacks can come from the CJK family.
    AddIfInstalled(families, kCjk);
    // Reached only when not even the CJK family is installed.
    if (families.isEmpty())
        families.append(face.isEmpty() ? kSans : face); // leave the choice to Qt's own fallback
    return families;
}

QFont ToQFont(const Font& font) {
    QFont result;
    result.setFamilies(FontFamiliesFor(font));
    result.setStyleHint(font.pitch == Pitch::Fixed ? QFont::TypeWriter : QFont::AnyStyle);
    // A weight of 0 or below becomes 400, and anything above 1000 is cut to 1000.
    result.setWeight(static_cast<QFont::Weight>(font.weight <= 0 ? 400 : std::min(font.weight, 1000)));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    result.setKerning(false);

    // The absolute value is taken in long long because abs of INT_MIN overflows an int.
    int pixels = std::min(std::abs(static_cast<long long>(font.height)), static_cast<long long>(kMaxPixelSize));
    if (font.height > 0) {
        // A positive height is the cell height: find the character size that gives it.
        QFont probe = result;
        probe.setPixelSize(1000);
        const QFontMetricsF metrics(probe);
        const double cell = metrics.ascent() + metrics.descent();
        // For example, an ascent plus descent of 1164 at 1000 pixels turns a cell height of 20
        // into lround(20 * 1000 / 1164) = 17 pixels.
        if (cell > 0)
            pixels = static_cast<int>(std::lround(pixels * 1000.0 / cell));
    }
    result.setPixelSize(std::clamp(pixels, 1, kMaxPixelSize));

    // Stretch is a percentage of the natural average width: a width of 6 against 7.5 gives 80.
    if (font.width > 0) {
        const QFontMetricsF metrics(result);
        const double natural = metrics.averageCharWidth();
        if (natural > 0)
            result.setStretch(std::clamp(static_cast<int>(std::lround(font.width * 100.0 / natural)), 1, 4000));
    }
    return result;
}

} // namespace zor::gdi
