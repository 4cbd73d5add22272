#include "charts/datasheet.h"

#include <cairo-pdf.h>

namespace charts {

namespace {

constexpr double margin = 40.0;
constexpr double titleSize = 16.0;
constexpr double subtitleSize = 10.0;
constexpr double chartTop = 84.0;
constexpr double chartHeight = 340.0;
constexpr double sectionTop = chartTop + chartHeight + 28.0;
constexpr double headingSize = 11.0;
constexpr double rowSize = 9.5;
constexpr double rowStep = 14.0;
constexpr double columnGap = 20.0;
constexpr double footerSize = 8.5;

void font(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

void text(cairo_t* cr, const std::string& s, double x, double baseline) {
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, validUtf8(s).c_str());
}

void rightAligned(cairo_t* cr, const std::string& s, double right, double baseline) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, validUtf8(s).c_str(), &extents);
    text(cr, s, right - extents.x_advance, baseline);
}

// A section's rows from top; the baseline below its last row.
double drawSection(cairo_t* cr, const SheetSection& section, double left, double width, double top) {
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    font(cr, headingSize, true);
    text(cr, section.title, left, top);
    cairo_set_line_width(cr, 0.6);
    cairo_move_to(cr, left, top + 4.0);
    cairo_line_to(cr, left + width, top + 4.0);
    cairo_stroke(cr);
    font(cr, rowSize, false);
    const double valueRight = left + width * 0.78;
    double baseline = top + rowStep + 4.0;
    for (const SheetRow& row : section.rows) {
        text(cr, row.label, left, baseline);
        rightAligned(cr, row.value, valueRight, baseline);
        text(cr, row.unit, valueRight + 4.0, baseline);
        baseline += rowStep;
    }
    return baseline + rowStep;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void drawSheet(cairo_t* cr, const Datasheet& sheet) {
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    font(cr, titleSize, true);
    text(cr, sheet.title, margin, margin + titleSize);
    font(cr, subtitleSize, false);
    text(cr, sheet.subtitle, margin, margin + titleSize + subtitleSize + 8.0);

    const double contentWidth = sheetWidth - 2.0 * margin;
    cairo_save(cr);
    cairo_translate(cr, margin, chartTop);
    drawChart(cr, sheet.chart, contentWidth, chartHeight);
    cairo_restore(cr);

    const double columnWidth = (contentWidth - columnGap) / 2.0;
    double columnTop[2] = {sectionTop, sectionTop};
    for (const SheetSection& section : sheet.sections) {
        const int column = columnTop[1] < columnTop[0] ? 1 : 0;
        const double left = margin + column * (columnWidth + columnGap);
        columnTop[column] = drawSection(cr, section, left, columnWidth, columnTop[column]);
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    font(cr, footerSize, false);
    text(cr, sheet.footer, margin, sheetHeight - margin + footerSize);
}

}  // namespace

std::string renderDatasheet(const Datasheet& sheet) {
    std::string bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, sheetWidth, sheetHeight);
    cairo_t* cr = cairo_create(surface);
    drawSheet(cr, sheet);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) bytes.clear();
    return bytes;
}

}  // namespace charts
