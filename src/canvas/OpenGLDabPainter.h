#pragma once

#include "canvas/Dab.h"

#include <QImage>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QRectF>
#include <QSize>

#include <array>
#include <map>
#include <memory>
#include <span>
#include <vector>

class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;

// The OpenGL canvas's drawing: a framebuffer object of the layer's size holds the layer, brush dabs go into
// it as textured quads from the brush's eight mask copies, pictures replace its content, and it is shown
// scaled over a view or read back as a layer image. Every call needs the owner's context to be current.
// Dabs are placed and blended as the layer canvas places and blends them (the mask copy scaled the same way
// and put on whole pixels up to the largest cached size, the opacity in the same steps, source-over with
// premultiplied colours, destination-out for the eraser), so both canvases draw the same strokes.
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

    // The eight tinted copies of the brush mask (copy 0 unturned); null images leave no brush.
    void setMasks(const std::array<QImage, 8>& copies);
    void drawDabs(std::span<const Dab> dabs);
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
    // The texture of mask copy `copy` at `size` pixels (0: the copy itself, filtered when drawn).
    GLuint maskTexture(int copy, int size);
    void dropMaskTextures();
    void drawQuads(const std::vector<Vertex>& vertices, GLuint texture, GLfloat opacity, const QMatrix4x4& matrix);

    QSize m_layerSize;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    std::array<QImage, 8> m_copies;
    std::map<std::pair<int, int>, GLuint> m_maskTextures;
    QMatrix4x4 m_layerMatrix;
    QString m_error;
};
