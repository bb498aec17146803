// wrap.cpp -- a picture drawn shifted with wrap-around, whole or cut into bands along one axis
// that scroll independently; every piece goes through DrawImage with a clip of its own.
#include "draw/wrap.h"

#include <algorithm>
#include <cstdint>

namespace {

// The offset reduced into 0 to period: a negative multiple of the period gives the period itself,
// which draws the same as 0.
int WrapOffset(int offset, int period) {
    int64_t v = offset;
    if (v >= 0) return (int)(v % period);
    return (int)(period - (-v) % period);
}

// Bands from first onwards whose raw offsets equal that of band first, as one run.
int RunLength(const int* offsets, int first, int count) {
    int n = 1;
    while (first + n < count && offsets[first + n] == offsets[first]) ++n;
    return n;
}

struct Pieces {
    Image* target;
    Image* picture;
    unsigned mode;
    uint32_t colourKey;

    void Draw(int x, int y, const ClipRect* clip) const {
        DrawImage(target, picture, x, y, clip, mode, colourKey);
    }
};

// The first picture column (row) after the run of bands first to first + n - 1 of size each. The
// last band takes what the division left over, so the runs cover the whole period once.
int64_t RunEnd(int first, int n, int count, int64_t size, int period) {
    return first + n == count ? period : (first + n) * size;
}

// A run's sub-clip on the split axis: from the run's first column (row) to its last, both
// inclusive, inside the caller's bounds; the other axis keeps the caller's bounds. Neighbouring
// runs therefore meet without drawing any line twice.
ClipRect ColumnClip(const ClipRect& clip, int64_t first, int64_t after) {
    ClipRect sub = clip;
    sub.left = (int)std::max<int64_t>(first, clip.left);
    sub.right = (int)std::min<int64_t>(after - 1, clip.right);
    return sub;
}

ClipRect RowClip(const ClipRect& clip, int64_t first, int64_t after) {
    ClipRect sub = clip;
    sub.top = (int)std::max<int64_t>(first, clip.top);
    sub.bottom = (int)std::min<int64_t>(after - 1, clip.bottom);
    return sub;
}

// Bands cut along one axis, columns (each band wrapping vertically) or rows (each wrapping
// horizontally): each run of bands with one offset is drawn twice across its period; the whole
// picture is shifted along the cut axis by shift (0: not at all) and, when wrapAlong, drawn once
// more one period back.
void DrawBands(const Pieces& p, bool columns, int count, const int* offsets, int shift, bool wrapAlong,
               const ClipRect& clip) {
    int along = columns ? p.picture->width : p.picture->height;
    int across = columns ? p.picture->height : p.picture->width;
    int64_t size = along / count;
    // A piece at a along the cut axis and c across it.
    auto draw = [&](int a, int c, const ClipRect& sub) {
        if (columns)
            p.Draw(a, c, &sub);
        else
            p.Draw(c, a, &sub);
    };
    for (int i = 0; i < count;) {
        int n = RunLength(offsets, i, count);
        int o = WrapOffset(offsets[i], across);
        int64_t end = RunEnd(i, n, count, size, along);
        for (int back = 0; back <= (wrapAlong ? 1 : 0); back++) {
            int a = shift - back * along;
            ClipRect sub =
                columns ? ColumnClip(clip, i * size + a, end + a) : RowClip(clip, i * size + a, end + a);
            draw(a, o, sub);
            draw(a, o - across, sub);
        }
        i += n;
    }
}

}  // namespace

void DrawWrapped(Image* target, Image* picture, int rowCount, const int* rowOffsets, int columnCount,
                 const int* columnOffsets, const ClipRect* clip, unsigned mode, uint32_t colourKey) {
    if (!target || !picture || picture->width < 1 || picture->height < 1) return;
    if ((rowCount != 0 && !rowOffsets) || (columnCount != 0 && !columnOffsets)) return;
    Pieces p{target, picture, mode, colourKey};
    int W = picture->width, H = picture->height;

    if (rowCount == 1 && columnCount == 1) {
        // Both axes wrap as a whole: four copies through the caller's clip, which may be none.
        int ox = WrapOffset(rowOffsets[0], W), oy = WrapOffset(columnOffsets[0], H);
        p.Draw(ox, oy, clip);
        p.Draw(ox, oy - H, clip);
        p.Draw(ox - W, oy, clip);
        p.Draw(ox - W, oy - H, clip);
        return;
    }
    if (!clip) return;
    if (rowCount == 0) {
        if (columnCount > 0) DrawBands(p, true, columnCount, columnOffsets, 0, false, *clip);
    } else if (columnCount == 0) {
        if (rowCount > 0) DrawBands(p, false, rowCount, rowOffsets, 0, false, *clip);
    } else if (rowCount == 1) {
        if (columnCount > 0)
            DrawBands(p, true, columnCount, columnOffsets, WrapOffset(rowOffsets[0], W), true, *clip);
    } else if (columnCount == 1) {
        if (rowCount > 0)
            DrawBands(p, false, rowCount, rowOffsets, WrapOffset(columnOffsets[0], H), true, *clip);
    }
}
