/*
 * Draws the OpenGL canvas's layer with one shader program that multiplies a texture by a
 * premultiplied tint. initialize makes a layer-sized framebuffer and links the program.
 * setBrushTexture uploads the brush mask, and drawDabs turns each dab into two triangles drawn
 * into the framebuffer in runs of equal alpha. replaceLayer and readLayer move whole images in and
 * out, flipping rows between top-down and GL's bottom-up order, and present draws the
 * framebuffer's texture over a target framebuffer. The other calls use m_framebuffer or m_program,
 * so they need a successful initialize first.
 */
#include "canvas/OpenGLDabPainter.h"

#include "model/MyTools.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

const char* const kVertexShader = R"(
attribute vec2 position;
attribute vec2 texCoord;
uniform mat4 matrix;
varying vec2 uv;
void main()
{
    uv = texCoord;
    gl_Position = matrix * vec4(position, 0.0, 1.0);
}
)";

// Textures hold premultiplied colours and the tint is premultiplied: a white mask takes the tint's colour
// where it covers, the layer (tint 1) shows as it is.
const char* const kFragmentShader = R"(
varying vec2 uv;
uniform sampler2D mask;
uniform vec4 tint;
void main()
{
    gl_FragColor = texture2D(mask, uv) * tint;
}
)";

// An image in GL's byte order with its bottom row first, as a texture's rows run.
QImage glRows(const QImage& image)
{
    // Mirroring puts the image's bottom row first, which glTexImage2D takes as the texture's first
    // row.
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied).mirrored();
}

}  // namespace

OpenGLDabPainter::OpenGLDabPainter(QSize layerSize)
    : m_layerSize(layerSize)
{
    // Maps layer pixels with y up onto clip space: (0, 0) is the layer's lower-left corner and
    // (width, height) its upper right, the same axes as a dab's centre.
    m_layerMatrix.ortho(0, static_cast<float>(layerSize.width()), 0, static_cast<float>(layerSize.height()), -1, 1);
}

OpenGLDabPainter::~OpenGLDabPainter() = default;

bool OpenGLDabPainter::initialize()
{
    initializeOpenGLFunctions();
    // 16 bits a channel: repeated blends keep their precision, so an eraser passing again and again takes
    // a pixel all the way to nothing (at 8 bits, rounding stops it one level short). Read back, the layer
    // has 8 bits a channel like every other.
    QOpenGLFramebufferObjectFormat format;
    format.setInternalTextureFormat(GL_RGBA16);
    m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(m_layerSize, format);
    // Falls back to 8 bits a channel when the context cannot make a 16-bit target; if that also
    // fails, the check below reports it.
    if (!m_framebuffer->isValid()) {
        format.setInternalTextureFormat(GL_RGBA8);
        m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(m_layerSize, format);
    }
    m_program = std::make_unique<QOpenGLShaderProgram>();
    m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
    m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
    m_program->bindAttributeLocation("position", 0);
    m_program->bindAttributeLocation("texCoord", 1);
    // On failure both objects are still held; release or a later initialize replaces them through
    // the unique pointers.
    if (!m_framebuffer->isValid()) {
        m_error = QStringLiteral("The layer's framebuffer cannot be made");
        return false;
    }
    if (!m_program->link()) {
        m_error = m_program->log();
        return false;
    }
    // Linear filtering on the layer's own texture lets present scale it smoothly onto a view of
    // another size.
    glBindTexture(GL_TEXTURE_2D, m_framebuffer->texture());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    clear();
    return true;
}

void OpenGLDabPainter::setBrushTexture(const QImage& whiteMask)
{
    // The old texture goes first, so a null image leaves m_brushTexture at 0 and drawDabs then
    // draws nothing.
    dropBrushTexture();
    if (whiteMask.isNull())
        return;
    const QImage rows = glRows(whiteMask);
    glGenTextures(1, &m_brushTexture);
    glBindTexture(GL_TEXTURE_2D, m_brushTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rows.width(), rows.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.constBits());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from blending the opposite edge of the mask into a dab's
    // border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void OpenGLDabPainter::dropBrushTexture()
{
    if (m_brushTexture != 0)
        glDeleteTextures(1, &m_brushTexture);
    m_brushTexture = 0;
}

void OpenGLDabPainter::bindLayerTarget()
{
    m_framebuffer->bind();
    glViewport(0, 0, m_layerSize.width(), m_layerSize.height());
}

void OpenGLDabPainter::drawQuads(const std::vector<Vertex>& vertices, GLuint texture, const QVector4D& tint,
                                 const QMatrix4x4& matrix)
{
    // Empty input draws nothing, so drawDabs may flush a run in which every dab was skipped.
    if (vertices.empty() || texture == 0)
        return;
    m_program->bind();
    m_program->setUniformValue("matrix", matrix);
    m_program->setUniformValue("mask", 0);
    m_program->setUniformValue("tint", tint);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // Both attributes read the same interleaved array with a stride of one Vertex: the position
    // from x and y, the texture coordinate from u and v.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices[0].x);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices[0].u);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    m_program->release();
}

void OpenGLDabPainter::drawDabs(std::span<const TexturedDab> dabs, const QColor& color, bool erase)
{
    if (dabs.empty() || m_brushTexture == 0)
        return;
    bindLayerTarget();
    // With the eraser blend the result is the old pixel times (1 - source alpha): a dab of alpha
    // 0.25 at full coverage leaves 75% of the pixel on each pass, whatever the colour.
    glEnable(GL_BLEND);
    // Source-over for paint; the eraser keeps only what its coverage leaves.
    if (erase)
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const QColor rgb = color.toRgb();
    std::vector<Vertex> batch;
    batch.reserve(6 * dabs.size());
    // The alpha is part of the tint uniform, so dabs of equal alpha share one draw call and each
    // change of alpha flushes the run before it.
    float batchAlpha = dabs.front().alpha;
    // Red 1 at alpha 0.5 gives the tint (0.5, 0, 0, 0.5); times a white mask texel of coverage c,
    // that is red painted source-over at c * 0.5.
    auto flush = [&] {
        const float a = batchAlpha;
        drawQuads(batch, m_brushTexture,
                  QVector4D(static_cast<float>(rgb.redF()) * a, static_cast<float>(rgb.greenF()) * a,
                            static_cast<float>(rgb.blueF()) * a, a),
                  m_layerMatrix);
        batch.clear();
    };
    for (const TexturedDab& dab : dabs) {
        // Written as negations so NaN sizes or alphas are skipped along with zero and negative
        // ones.
        if (!(dab.halfSize > 0) || !(dab.alpha > 0))
            continue;
        if (dab.alpha != batchAlpha) {
            flush();
            batchAlpha = dab.alpha;
        }
        // The quad's corners (-h, -h) .. (h, h) turned about the centre; texture rows run bottom up, so
        // v = 0 is the quad's lower edge.
        const double radians = qDegreesToRadians(static_cast<double>(dab.angle));
        // At 90 degrees c is 0 and s is 1, so the corner (h, -h) lands at the centre plus (h, h).
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        const auto corner = [&](double dx, double dy, GLfloat u, GLfloat v) {
            return Vertex{static_cast<GLfloat>(dab.centre.x() + dx * c - dy * s),
                          static_cast<GLfloat>(dab.centre.y() + dx * s + dy * c), u, v};
        };
        const double h = dab.halfSize;
        const Vertex lowerLeft = corner(-h, -h, 0, 0);
        const Vertex lowerRight = corner(h, -h, 1, 0);
        const Vertex upperRight = corner(h, h, 1, 1);
        const Vertex upperLeft = corner(-h, h, 0, 1);
        // Two triangles per dab, both anticlockwise in y-up space and sharing the lower-left and
        // upper-right corners.
        batch.insert(batch.end(), {lowerLeft, lowerRight, upperRight, lowerLeft, upperRight, upperLeft});
    }
    // The last run is drawn here, since the loop flushes only when the alpha changes.
    flush();
    glDisable(GL_BLEND);
    m_framebuffer->release();
}

void OpenGLDabPainter::replaceLayer(const QImage& layer)
{
    const QImage rows = glRows(layer);
    glBindTexture(GL_TEXTURE_2D, m_framebuffer->texture());
    // glRows put the image's bottom row first, so it fills the texture's bottom row and the layer
    // keeps its upright picture.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, std::min(rows.width(), m_layerSize.width()),
                    std::min(rows.height(), m_layerSize.height()), GL_RGBA, GL_UNSIGNED_BYTE, rows.constBits());
}

void OpenGLDabPainter::clear()
{
    bindLayerTarget();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    m_framebuffer->release();
}

QImage OpenGLDabPainter::readLayer()
{
    // toImage(true) turns GL's bottom-up rows back into rows from the top before the conversion to
    // the layer format.
    return m_framebuffer->toImage(true).convertToFormat(MyTools::kLayerFormat);
}

void OpenGLDabPainter::present(QSize viewport, GLuint targetFramebuffer)
{
    // Binding by name lets the target be the view's default framebuffer, which has no framebuffer
    // object of its own.
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
    glViewport(0, 0, viewport.width(), viewport.height());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    QMatrix4x4 unit;
    // The unit square covers the whole viewport, so the layer is stretched over the view whatever
    // the two sizes are.
    unit.ortho(0, 1, 0, 1, -1, 1);
    // The layer texture's rows already run bottom up, as the view's do.
    const std::vector<Vertex> whole{{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}};
    drawQuads(whole, m_framebuffer->texture(), QVector4D(1, 1, 1, 1), unit);
}

void OpenGLDabPainter::release()
{
    // The brush texture is deleted directly while the context is current; the program and
    // framebuffer free theirs as their owners are reset.
    dropBrushTexture();
    m_program.reset();
    m_framebuffer.reset();
}
