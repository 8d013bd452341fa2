/*
 * Paint-bucket fill: the layer may be shrunk to a working grid, the region around the seed is
 * found as one bitset per row, and the fill is composited over that region plus a one-pixel rim.
 * fillImageWithImage sizes the buffers, fillGrid classifies rows lazily and floods them into
 * m_painted, and paintGrid or paintScaled reads m_painted back onto the picture, with
 * m_paintedRect carrying the bounds between the steps.
 */
#include "canvas/FillTool.h"

#include "canvas/FillTolerance.h"

#include "model/MyTools.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Word = std::uint64_t;
constexpr int kWordBits = 64;
constexpr Word kAllBits = ~Word(0);

// Rounds up: a 100-pixel row needs 2 words, the second holding 36 pixels.
int wordCount(int pixels) { return (pixels + kWordBits - 1) / kWordBits; }

// The region's test, run on whole rows.
class RowTolerance {
public:
    RowTolerance(QRgb origin, QRgb fill, int extentBord)
        : m_rule(origin, fill, extentBord)
    {
#if defined(__SSE2__)
        const auto splat = [](QRgb pixel) { return _mm_set1_epi32(static_cast<int>(pixel)); };
        m_vOrigin = splat(origin);
        m_vFill = splat(fill);
        m_vLo = splat(m_rule.lo());
        m_vHi = splat(m_rule.hi());
        // An all-ones or all-zero lane, so it can be ANDed into each lane's result as the scalar
        // m_on test is.
        m_vOn = _mm_set1_epi32(m_rule.on() ? -1 : 0);
        m_vBord = _mm_set1_epi32(extentBord);
#endif
    }

    bool fillable(QRgb pixel) const { return m_rule.fillable(pixel); }

    // One bit per pixel of the row, set where the pixel joins; bits past the row's end stay clear. The test
    // runs on whole rows with no branch per pixel: a row is read once, and the fill then finds its runs a
    // word at a time.
    void classify(const QRgb* pixels, int count, Word* bits) const
    {
        for (int base = 0; base < count; base += kWordBits) {
            const int n = std::min(kWordBits, count - base);
            const QRgb* block = pixels + base;
            Word word = 0;
            int i = 0;
#if defined(__SSE2__)
            // Most of a layer is wide runs of one colour, the seed's among them: those words cost a compare.
            if (n == kWordBits && allOrigin(block)) {
                // A fill equal to the origin never joins, since fillable rejects the fill colour
                // first, so a word of origin pixels is then all clear.
                bits[base / kWordBits] = m_rule.fill() == m_rule.origin() ? 0 : kAllBits;
                continue;
            }
            // The SSE2 path stops at the last multiple of 4, and the scalar loop below finishes
            // the up to three pixels left, or the whole block without SSE2.
            for (; i + 4 <= n; i += 4)
                word |= Word(fourFillable(block + i)) << i;
#endif
            for (; i < n; ++i)
                word |= Word(fillable(block[i])) << i;
            bits[base / kWordBits] = word;
        }
    }

private:
#if defined(__SSE2__)
    bool allOrigin(const QRgb* pixels) const
    {
        __m128i differ = _mm_setzero_si128();
        for (int i = 0; i < kWordBits; i += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
            differ = _mm_or_si128(differ, _mm_xor_si128(v, m_vOrigin));
        }
        // The OR of all the XORs is zero only if every one of the 64 pixels equals the origin; all
        // 16 bytes comparing equal to zero gives the mask 0xFFFF.
        return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
    }

    // `fillable` for four pixels at once, one bit each.
    unsigned fourFillable(const QRgb* pixels) const
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
        // A byte within its channel's range is unchanged by clamping to the range.
        const __m128i inBytes = _mm_cmpeq_epi8(_mm_max_epu8(_mm_min_epu8(v, m_vHi), m_vLo), v);
        const __m128i allIn = _mm_cmpeq_epi32(inBytes, _mm_set1_epi32(-1));
        // Shifting arithmetically by 24 spreads the verdict of the alpha byte, the top byte of a
        // QRgb, over the whole lane.
        const __m128i alphaIn = _mm_srai_epi32(inBytes, 24);
        const __m128i opaqueEnough = _mm_cmpgt_epi32(_mm_srli_epi32(v, 24), m_vBord);
        // Mirrors the scalar order: alpha at or below the tolerance passes whatever the colour;
        // otherwise every channel must lie in range.
        const __m128i colourIn = _mm_or_si128(_mm_andnot_si128(opaqueEnough, alphaIn), allIn);
        const __m128i near = _mm_and_si128(_mm_and_si128(alphaIn, colourIn), m_vOn);
        const __m128i joins = _mm_or_si128(_mm_cmpeq_epi32(v, m_vOrigin), near);
        // The fill colour is removed last, as fillable tests it before anything else; the sign bit
        // of each lane then becomes one result bit.
        const __m128i result = _mm_andnot_si128(_mm_cmpeq_epi32(v, m_vFill), joins);
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(result)));
    }

    __m128i m_vOrigin;
    __m128i m_vFill;
    __m128i m_vLo;
    __m128i m_vHi;
    __m128i m_vOn;
    __m128i m_vBord;
#endif
    FillTolerance m_rule;
};

// The first position in [from, end) whose bit is set in the words `bits(w)` gives, or `end`.
template <typename Bits>
int firstSet(const Bits& bits, int from, int end)
{
    if (from >= end)
        return end;
    int w = from / kWordBits;
    const int lastWord = (end - 1) / kWordBits;
    // Bits below `from` in its word are masked off; from 70 starts at word 1 with its low 6 bits
    // cleared.
    Word word = bits(w) & (kAllBits << (from % kWordBits));
    while (word == 0) {
        if (++w > lastWord)
            return end;
        word = bits(w);
    }
    // Bits past `end` in the last word may be set (a negated word sets them), so the answer is
    // clamped to end.
    return std::min(w * kWordBits + std::countr_zero(word), end);
}

// The last position in [begin, from] whose bit is set, or begin - 1.
template <typename Bits>
int lastSet(const Bits& bits, int from, int begin)
{
    if (from < begin)
        return begin - 1;
    int w = from / kWordBits;
    const int firstWord = begin / kWordBits;
    Word word = bits(w) & (kAllBits >> (kWordBits - 1 - from % kWordBits));
    while (word == 0) {
        if (--w < firstWord)
            return begin - 1;
        word = bits(w);
    }
    return std::max(w * kWordBits + kWordBits - 1 - std::countl_zero(word), begin - 1);
}

bool bitAt(const Word* bits, int x) { return (bits[x / kWordBits] >> (x % kWordBits)) & 1U; }

// Sets the inclusive range: left 60 and right 70 set bits 60 to 63 of word 0 and bits 0 to 6 of
// word 1.
void setBits(Word* bits, int left, int right)
{
    const int first = left / kWordBits;
    const int last = right / kWordBits;
    const Word head = kAllBits << (left % kWordBits);
    const Word tail = kAllBits >> (kWordBits - 1 - right % kWordBits);
    if (first == last) {
        bits[first] |= head & tail;
        return;
    }
    bits[first] |= head;
    std::fill(bits + first + 1, bits + last, kAllBits);
    bits[last] |= tail;
}

}  // namespace

FillTool::FillTool(int transactType, QSizeF outPutSize, int extentBord)
    : m_imageSize(outPutSize)
    , m_extentBord(extentBord)
{
    setTransactType(transactType);
}

void FillTool::setTransactType(int transactType)
{
    // m_model is the divisor from the layer size to the working grid: type 0 turns a 1280x960 size
    // into a 320x240 grid, type 4 keeps it whole, and any unlisted type divides by 2.
    switch (transactType) {
    case 0:
        m_model = 4;
        break;
    case 1:
        m_model = 3;
        break;
    case 3:
        m_model = 1.5f;
        break;
    case 4:
        m_model = 1;
        break;
    default:
        m_model = 2;
        break;
    }
    // Truncated: with divisor 1.5, a 1280x960 size gives an 853x640 grid.
    m_transactWidth = static_cast<int>(m_imageSize.width() / m_model);
    m_transactHeight = static_cast<int>(m_imageSize.height() / m_model);
}

QRgb FillTool::fillColorPixel(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // Components are truncated, not rounded, so 0.5 becomes 127, before being premultiplied into
    // the layer's stored form.
    const auto byte = [](float component) { return static_cast<int>(component * 255.0f); };
    return qPremultiply(qRgba(byte(rgb.redF()), byte(rgb.greenF()), byte(rgb.blueF()), byte(rgb.alphaF())));
}

bool FillTool::fillImageWithImage(QImage& image, const QColor& color, QPointF position)
{
    // Cleared first, so every early return leaves empty painted bounds.
    m_paintedRect = {};
    const int width = m_transactWidth;
    const int height = m_transactHeight;
    if (image.isNull() || image.format() != MyTools::kLayerFormat || width < 1 || height < 1)
        return false;
    m_rowWords = wordCount(width);
    try {
        const size_t words = static_cast<size_t>(m_rowWords) * static_cast<size_t>(height);
        // The buffers are reused across fills and not cleared here: reach() classifies each row
        // and clears its painted bits the first time the fill touches it, and m_rowRead, reset
        // here, records which rows have been reached.
        m_fillable.resize(words);
        m_painted.resize(words);
        m_rowRead.assign(static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        m_fillable = {};
        m_painted = {};
        m_rowRead = {};
        return false;
    }
    const double x = position.x() / m_model;
    // The position is y-up in layer units while rows count down from the top: with divisor 4 on a
    // 960-high size, y 960 is row 0.
    const double row = (m_imageSize.height() - position.y()) / m_model;
    // A seed off the grid, NaN included, paints nothing but is not a failure: the answer is true
    // with an empty painted rect.
    if (!(x >= 0 && x < width && row >= 0 && row < height))
        return true;

    const QRgb fill = fillColorPixel(color);
    if (image.size() == QSize(width, height)) {
        // The region is found on the picture as it is, and painted afterwards, each row once.
        fillGrid(image, fill, static_cast<int>(x), static_cast<int>(row));
        return paintGrid(image, fill);
    }
    // A nearest-neighbour shrink, so the working copy holds only colours that occur in the layer,
    // and the tolerance compares those.
    const QImage work = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (work.isNull())
        return false;
    fillGrid(work, fill, static_cast<int>(x), static_cast<int>(row));
    paintScaled(image, fill);
    return true;
}

void FillTool::fillGrid(const QImage& work, QRgb fill, int seedX, int seedRow)
{
    const int width = work.width();
    const int height = work.height();
    const int rowWords = m_rowWords;
    const auto rowOffset = [rowWords](int row) { return static_cast<size_t>(row) * static_cast<size_t>(rowWords); };
    const auto fillableRow = [this, rowOffset](int row) { return m_fillable.data() + rowOffset(row); };
    const auto paintedRow = [this, rowOffset](int row) { return m_painted.data() + rowOffset(row); };
    const RowTolerance tolerance(reinterpret_cast<const QRgb*>(work.constScanLine(seedRow))[seedX], fill, m_extentBord);
    // Rows are tested when the fill first reaches them, so a small region reads only its own rows.
    const auto reach = [&](int row) {
        if (m_rowRead[static_cast<size_t>(row)])
            return;
        m_rowRead[static_cast<size_t>(row)] = 1;
        tolerance.classify(reinterpret_cast<const QRgb*>(work.constScanLine(row)), width, fillableRow(row));
        std::fill(paintedRow(row), paintedRow(row) + rowWords, Word(0));
    };

    int minX = seedX;
    int maxX = seedX;
    int minRow = seedRow;
    int maxRow = seedRow;
    const auto mark = [&](int row, int left, int right) {
        setBits(paintedRow(row), left, right);
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minRow = std::min(minRow, row);
        maxRow = std::max(maxRow, row);
    };

    struct Span {
        int left;
        int right;
        int row;
    };
    // Claims the whole run of fillable pixels through x, which joins whatever it is, with its rim at both
    // ends.
    const auto claim = [&](int row, int x) {
        const Word* fillable = fillableRow(row);
        const Word* painted = paintedRow(row);
        const auto stops = [fillable, painted](int w) { return ~(fillable[w] & ~painted[w]); };
        // Scanning starts beside x rather than at it, so x is taken even when it is unfillable, as
        // the seed may be.
        const int left = lastSet(stops, x - 1, 0) + 1;
        const int right = firstSet(stops, x + 1, width) - 1;
        // A rim pixel is the stop just outside the run: it is painted but left out of the returned
        // span, so the flood never spreads from it; at the grid edge there is none.
        const bool rimLeft = left > 0 && !bitAt(painted, left - 1);
        const bool rimRight = right + 1 < width && !bitAt(painted, right + 1);
        mark(row, left - (rimLeft ? 1 : 0), right + (rimRight ? 1 : 0));
        return Span{left, right, row};
    };

    // The seed belongs to the region whatever its colour.
    reach(seedRow);
    // Spans wait on a stack, so the flood runs depth-first; each pixel is claimed at most once,
    // since claiming marks it painted.
    std::vector<Span> pending;
    pending.reserve(256);
    pending.push_back(claim(seedRow, seedX));
    while (!pending.empty()) {
        const Span span = pending.back();
        pending.pop_back();
        for (const int next : {span.row - 1, span.row + 1}) {
            if (next < 0 || next >= height)
                continue;
            reach(next);
            const Word* fillable = fillableRow(next);
            const Word* painted = paintedRow(next);
            const auto unpainted = [painted](int w) { return ~painted[w]; };
            const auto rimEnds = [fillable, painted](int w) { return fillable[w] | painted[w]; };
            const int end = span.right + 1;
            int x = firstSet(unpainted, span.left, end);
            while (x < end) {
                if (bitAt(fillable, x)) {
                    const Span claimed = claim(next, x);
                    pending.push_back(claimed);
                    x = claimed.right + 1;
                } else {
                    // A run of pixels that stop the fill, each beside the span: the rim.
                    const int rimEnd = firstSet(rimEnds, x, end);
                    // Marks the stopping pixels up to the next fillable or already-painted one, so
                    // a pixel beside the span that stops the fill is painted as rim without the
                    // flood passing through it.
                    mark(next, x, rimEnd - 1);
                    x = rimEnd;
                }
                x = firstSet(unpainted, x, end);
            }
        }
    }
    // Inclusive bounds in grid pixels, rim included; the seed keeps them non-empty.
    m_paintedRect = QRect(QPoint(minX, minRow), QPoint(maxX, maxRow));
}

bool FillTool::paintGrid(QImage& image, QRgb fill)
{
    // A picture shared with others (the canvas's last finished image) is copied as it is painted, rather
    // than copied whole first and painted after.
    const bool inPlace = image.isDetached();
    QImage target = inPlace ? QImage() : QImage(image.size(), image.format());
    QImage& into = inPlace ? image : target;
    // The copy could not be allocated: the picture is left as it was and the fill reports failure.
    if (into.isNull() || !into.bits())
        return false;
    const int width = image.width();
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(QRgb);
    for (int row = 0; row < image.height(); ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        auto* to = reinterpret_cast<QRgb*>(into.scanLine(row));
        // Rows outside the painted bounds are copied across untouched, or skipped when painting in
        // place.
        if (row < m_paintedRect.top() || row > m_paintedRect.bottom()) {
            if (!inPlace)
                std::memcpy(to, from, rowBytes);
            continue;
        }
        const Word* painted = m_painted.data() + static_cast<size_t>(row) * m_rowWords;
        const auto isPainted = [painted](int w) { return painted[w]; };
        const auto notPainted = [painted](int w) { return ~painted[w]; };
        int x = 0;
        // Alternates runs along the row: the unpainted run up to `start` is copied, and the
        // painted run from `start` to the next clear bit is composited.
        while (x < width) {
            const int start = firstSet(isPainted, x, width);
            if (!inPlace)
                std::memcpy(to + x, from + x, static_cast<size_t>(start - x) * sizeof(QRgb));
            if (start == width)
                break;
            x = firstSet(notPainted, start, width);
            FillTolerance::composite(from + start, to + start, x - start, fill);
        }
    }
    if (!inPlace)
        image = target;
    return true;
}

void FillTool::paintScaled(QImage& image, QRgb fill)
{
    if (m_paintedRect.isEmpty())
        return;
    // Each picture pixel takes the verdict of the working pixel it was sampled into.
    const int width = m_transactWidth;
    // Picture pixels map onto the grid by scale and truncation: with a 1280-wide picture and a
    // 320-wide grid, toGridX is 0.25 and pixel 1279 reads grid column 319.
    const double toGridX = static_cast<double>(width) / image.width();
    const double toGridY = static_cast<double>(m_transactHeight) / image.height();
    int minX = image.width();
    int maxX = -1;
    int minRow = image.height();
    int maxRow = -1;
    for (int row = 0; row < image.height(); ++row) {
        const int gridRow = std::min(static_cast<int>(row * toGridY), m_transactHeight - 1);
        if (gridRow < m_paintedRect.top() || gridRow > m_paintedRect.bottom())
            continue;
        const Word* painted = m_painted.data() + static_cast<size_t>(gridRow) * m_rowWords;
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < image.width(); ++x) {
            if (!bitAt(painted, std::min(static_cast<int>(x * toGridX), width - 1)))
                continue;
            FillTolerance::composite(pixels + x, pixels + x, 1, fill);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    }
    // The bounds are rebuilt in picture pixels from what was composited, or left empty if nothing
    // was.
    m_paintedRect = maxX < 0 ? QRect() : QRect(QPoint(minX, minRow), QPoint(maxX, maxRow));
}
