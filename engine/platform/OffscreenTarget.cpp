/*
 * Draws into a pair of renderbuffers and copies the pixels back to memory. The constructor records
 * whether GL accepts the framebuffer, and ReadPixels checks that before it binds and reads through
 * ReadFramebufferPixels, which works on whichever framebuffer is bound for reading. Earlier
 * bindings are not put back, so a caller has to bind its next target itself.
 */
#include "engine/platform/OffscreenTarget.h"

#include <cstring>

#include "engine/render/Gl.h"

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) : targetWidth(width), targetHeight(height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Leaves every GL name at 0 and the target incomplete, which is how the caller learns that the
    // size was refused.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) return;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    isTargetComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

OffscreenTarget::~OffscreenTarget() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
}

void OffscreenTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, targetWidth, targetHeight);
}

void OffscreenTarget::BindForReading() const {
    // Moves the read binding alone and keeps the draw binding, which lets FramePresenter blit from
    // here onto its surface.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
}

PixelImage ReadFramebufferPixels(int width, int height) {
    PixelImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * height);
    // Rows must follow each other without padding, as rowBytes assumes; an alignment of 8 would
    // pad rows of odd width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; images are stored top row first.
    image.rgba.resize(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        // With a height of 3, row 0 is taken from row 2 of bottomUp, and row 2 from row 0.
        std::memcpy(&image.rgba[row * rowBytes], &bottomUp[(height - 1 - row) * rowBytes],
                    rowBytes);
    }
    return image;
}

PixelImage OffscreenTarget::ReadPixels() const {
    if (!isTargetComplete) return {};
    BindForReading();
    return ReadFramebufferPixels(targetWidth, targetHeight);
}

}  // namespace engine
