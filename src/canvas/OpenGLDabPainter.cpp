#include "canvas/OpenGLDabPainter.h"

#include "canvas/BrushMaskCache.h"
#include "model/MyTools.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kMaxMaskTextures = 512;
constexpr float kOpacitySteps = 256;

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

// Textures hold premultiplied colours, so an opacity scales all four channels.
const char* const kFragmentShader = R"(
varying vec2 uv;
uniform sampler2D mask;
uniform float opacity;
void main()
{
    gl_FragColor = texture2D(mask, uv) * opacity;
}
)";

// An image in GL's byte order with its bottom row first, as a texture's rows run.
QImage glRows(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied).mirrored();
}

}  // namespace

OpenGLDabPainter::OpenGLDabPainter(QSize layerSize)
    : m_layerSize(layerSize)
{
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
    if (!m_framebuffer->isValid()) {
        format.setInternalTextureFormat(GL_RGBA8);
        m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(m_layerSize, format);
    }
    m_program = std::make_unique<QOpenGLShaderProgram>();
    m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
    m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
    m_program->bindAttributeLocation("position", 0);
    m_program->bindAttributeLocation("texCoord", 1);
    if (!m_framebuffer->isValid()) {
        m_error = QStringLiteral("The layer's framebuffer cannot be made");
        return false;
    }
    if (!m_program->link()) {
        m_error = m_program->log();
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, m_framebuffer->texture());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    clear();
    return true;
}

void OpenGLDabPainter::setMasks(const std::array<QImage, 8>& copies)
{
    dropMaskTextures();
    m_copies = copies;
}

void OpenGLDabPainter::dropMaskTextures()
{
    for (const auto& [key, texture] : m_maskTextures)
        glDeleteTextures(1, &texture);
    m_maskTextures.clear();
}

GLuint OpenGLDabPainter::maskTexture(int copy, int size)
{
    const QImage& source = m_copies[static_cast<size_t>(copy)];
    if (source.isNull())
        return 0;
    const auto key = std::pair(copy, size);
    if (const auto found = m_maskTextures.find(key); found != m_maskTextures.end())
        return found->second;
    if (m_maskTextures.size() >= kMaxMaskTextures)
        dropMaskTextures();
    // The copy scaled as the layer canvas scales it, and placed pixel for pixel; larger dabs are filtered
    // from the copy itself (size 0).
    const QImage scaled = size == 0 || size == source.width()
        ? source
        : source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage rows = glRows(scaled);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rows.width(), rows.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.constBits());
    const GLint filter = size == 0 ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_maskTextures.emplace(key, texture);
    return texture;
}

void OpenGLDabPainter::bindLayerTarget()
{
    m_framebuffer->bind();
    glViewport(0, 0, m_layerSize.width(), m_layerSize.height());
}

void OpenGLDabPainter::drawQuads(const std::vector<Vertex>& vertices, GLuint texture, GLfloat opacity,
                                 const QMatrix4x4& matrix)
{
    if (vertices.empty() || texture == 0)
        return;
    m_program->bind();
    m_program->setUniformValue("matrix", matrix);
    m_program->setUniformValue("mask", 0);
    m_program->setUniformValue("opacity", opacity);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices[0].x);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices[0].u);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    m_program->release();
}

void OpenGLDabPainter::drawDabs(std::span<const Dab> dabs)
{
    if (dabs.empty())
        return;
    bindLayerTarget();
    glEnable(GL_BLEND);
    const float layerHeight = static_cast<float>(m_layerSize.height());
    std::vector<Vertex> batch;
    batch.reserve(6 * dabs.size());
    const Dab* batchDab = nullptr;
    GLuint batchTexture = 0;
    auto flush = [&] {
        if (!batchDab)
            return;
        // Source-over for paint; the eraser keeps only what its coverage leaves (destination-out).
        if (batchDab->mode == DrawTypeErase)
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The raster engine applies an opacity in steps of 1/256.
        const GLfloat opacity = static_cast<GLfloat>(std::lround(batchDab->alpha * kOpacitySteps)) / kOpacitySteps;
        drawQuads(batch, batchTexture, opacity, m_layerMatrix);
        batch.clear();
    };
    for (const Dab& dab : dabs) {
        if (!(dab.size > 0) || !(dab.alpha > 0))
            continue;
        // The layer canvas puts dabs of a cached size on whole pixels, counted from the layer's top row.
        const int size = std::max(1, static_cast<int>(std::lround(dab.size)));
        const bool cached = size <= BrushMaskCache::kMaxCachedSize;
        const GLuint texture = maskTexture(dab.copy, cached ? size : 0);
        if (batchDab && (texture != batchTexture || dab.mode != batchDab->mode || dab.alpha != batchDab->alpha))
            flush();
        batchDab = &dab;
        batchTexture = texture;
        float left = 0;
        float bottom = 0;
        float side = dab.size;
        if (cached) {
            const long top = std::lround(layerHeight - dab.centre.y() - size / 2.0);
            left = static_cast<float>(std::lround(dab.centre.x() - size / 2.0));
            bottom = layerHeight - static_cast<float>(top) - static_cast<float>(size);
            side = static_cast<float>(size);
        } else {
            left = static_cast<float>(dab.centre.x()) - side / 2;
            bottom = static_cast<float>(dab.centre.y()) - side / 2;
        }
        const float right = left + side;
        const float topEdge = bottom + side;
        // Mask textures were turned bottom row first on upload, so v = 1 is the dab's top.
        batch.insert(batch.end(), {{left, bottom, 0, 0}, {right, bottom, 1, 0}, {right, topEdge, 1, 1},
                                   {left, bottom, 0, 0}, {right, topEdge, 1, 1}, {left, topEdge, 0, 1}});
    }
    flush();
    glDisable(GL_BLEND);
    m_framebuffer->release();
}

void OpenGLDabPainter::replaceLayer(const QImage& layer)
{
    const QImage rows = glRows(layer);
    glBindTexture(GL_TEXTURE_2D, m_framebuffer->texture());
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
    return m_framebuffer->toImage(true).convertToFormat(MyTools::kLayerFormat);
}

void OpenGLDabPainter::present(QSize viewport, GLuint targetFramebuffer)
{
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
    glViewport(0, 0, viewport.width(), viewport.height());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    QMatrix4x4 unit;
    unit.ortho(0, 1, 0, 1, -1, 1);
    // The layer texture's rows already run bottom up, as the view's do.
    const std::vector<Vertex> whole{{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}};
    drawQuads(whole, m_framebuffer->texture(), 1, unit);
}

void OpenGLDabPainter::release()
{
    dropMaskTextures();
    m_program.reset();
    m_framebuffer.reset();
}
