#pragma once

#include "canvas/OpenGLBrush.h"

#include <QImage>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QRectF>
#include <QSize>
#include <QVector4D>

#include <memory>
#include <span>
#include <vector>

class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;

// The OpenGL canvas's drawing: a framebuffer object of the layer's size holds the layer, brush dabs go into
// it as turned quads of the brush texture tinted with the brush colour (source-over with premultiplied
// colours; the eraser keeps what the dab's coverage leaves), pictures replace its content, and it is shown
// scaled over a view or read back as a layer image. Every call needs the owner's context to be current.
class OpenGLDabPainter : protected QOpenGLFunctions {
public:
    explicit OpenGLDabPainter(QSize layerSize);
    ~OpenGLDabPainter();
    OpenGLDabPainter(const OpenGLDabPainter&) = delete;
    OpenGLDabPainter& operator=(const OpenGLDabPainter&) = delete;

    // Makes the framebuffer, the program and the textures; false (with errorString) when the context lacks
    // what they need.
    bool initialize();
    QString errorString() const { return m_error; }

    // The brush texture (a white mask, OpenGLBrush::whiteMask); a null image leaves no brush.
    void setBrushTexture(const QImage& whiteMask);
    // Dabs in the colour's red, green and blue (its alpha is not used), or erasing.
    void drawDabs(std::span<const TexturedDab> dabs, const QColor& color, bool erase);
    // Replaces the whole layer by a layer-sized image (rows from the top).
    void replaceLayer(const QImage& layer);
    void clear();
    // The layer as an image of the layer's format, rows from the top.
    QImage readLayer();
    // Draws the layer over the whole of the current framebuffer, whose size is `viewport` device pixels.
    void present(QSize viewport, GLuint targetFramebuffer);
    // Frees the GL objects while their context is current.
    void release();

private:
    struct Vertex {
        GLfloat x, y, u, v;
    };
    void bindLayerTarget();
    void dropBrushTexture();
    // Premultiplied `tint` multiplies the texture.
    void drawQuads(const std::vector<Vertex>& vertices, GLuint texture, const QVector4D& tint, const QMatrix4x4& matrix);

    QSize m_layerSize;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    GLuint m_brushTexture = 0;
    QMatrix4x4 m_layerMatrix;
    QString m_error;
};
