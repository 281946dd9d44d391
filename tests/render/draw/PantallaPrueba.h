/*
 * Puts a copying layer between the render context and the recording backend. A derived system
 * hands out a derived device, and that device copies the vertex range, indices and last world
 * matrix of a vertex-buffer draw into one process-wide list before passing the call on.
 * CPantallaPrueba picks the backend first, then brings up window, display, context and scene, and
 * after that empties the call log and the list, so tests read just what they caused. The list, the
 * log and the backend choice are global, so one screen should be alive at a time.
 */
#pragma once
// A windowed display device for the render context's tests: on the recording backend (SDL's
// headless driver), whose device also keeps every vertex and index it is asked to draw, or on
// OpenGL in a hidden window (Xvfb and Mesa's software renderer in the test run).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Matriz4.h"
#include "platform/GfxRecording.h"
#include "platform/Window.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderBuffer.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"

namespace prueba {

// One draw call as the device received it, with the world transform it was drawn in.
struct TDibujo {
    plat::Primitive tipo = plat::Primitive::PointList;
    uint32_t formato = 0;
    // Holds the range the call drew, so index 0 is the first vertex of that range and not of the
    // whole buffer.
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    TMatriz4 mundo;

    uint32_t NumVertices() const { return uint32_t(vertices.size()) / plat::VertexSize(formato); }
    // Vertex i as the record of its format.
    template <class TVertice>
    TVertice Vertice(uint32_t i) const {
        // TVertice must be the record formato describes: the step is its own size, and i must stay
        // below NumVertices().
        TVertice v;
        std::memcpy(&v, vertices.data() + size_t(i) * sizeof(TVertice), sizeof(TVertice));
        return v;
    }
};

inline std::vector<TDibujo>& Dibujos() {
    static std::vector<TDibujo> dibujos;
    return dibujos;
}

class CDispositivoEspia : public plat::RecordingDevice {
public:
    using plat::RecordingDevice::RecordingDevice;

    plat::GfxResult SetTransform(uint32_t estado, const float matriz[16]) override {
        // A draw call carries no matrix, so the last world transform is kept here for Anotar to
        // attach.
        if (estado == plat::kTransformWorld) {
            std::memcpy(mundo.m, matriz, sizeof(mundo.m));
        }
        return plat::RecordingDevice::SetTransform(estado, matriz);
    }
    plat::GfxResult DrawPrimitiveVB(plat::Primitive tipo, plat::GfxVertexBuffer& buffer,
                                    uint32_t inicio, uint32_t cuenta, uint32_t flags) override {
        // Noted before the base call, so a draw the base refuses is in the list too.
        Anotar(tipo, buffer, inicio, cuenta, nullptr, 0);
        return plat::RecordingDevice::DrawPrimitiveVB(tipo, buffer, inicio, cuenta, flags);
    }
    plat::GfxResult DrawIndexedPrimitiveVB(plat::Primitive tipo, plat::GfxVertexBuffer& buffer,
                                           uint32_t inicio, uint32_t cuenta,
                                           const uint16_t* indices, uint32_t numIndices,
                                           uint32_t flags) override {
        Anotar(tipo, buffer, inicio, cuenta, indices, numIndices);
        return plat::RecordingDevice::DrawIndexedPrimitiveVB(tipo, buffer, inicio, cuenta, indices,
                                                             numIndices, flags);
    }

private:
    void Anotar(plat::Primitive tipo, plat::GfxVertexBuffer& buffer, uint32_t inicio,
                       uint32_t cuenta, const uint16_t* indices, uint32_t numIndices) {
        // The cast requires a buffer of the recording backend, whose vertices lie in plain memory.
        const auto& memoria = static_cast<const plat::MemoryVertexBuffer&>(buffer);
        const uint32_t tam = plat::VertexSize(memoria.Desc().format);
        const uint8_t* datos = memoria.Data() + size_t(inicio) * tam;
        // The bytes are copied because the buffer can be rewritten by a later draw.
        TDibujo dibujo{tipo, memoria.Desc().format, {datos, datos + size_t(cuenta) * tam}, {},
                       mundo};
        if (indices != nullptr) {
            dibujo.indices.assign(indices, indices + numIndices);
        }
        Dibujos().push_back(std::move(dibujo));
    }

    TMatriz4 mundo;
};

class CSistemaEspia : public plat::RecordingSystem {
public:
    using plat::RecordingSystem::RecordingSystem;

    plat::GfxResult CreateDevice(const plat::Guid& guid, std::shared_ptr<plat::GfxSurface> destino,
                                 std::shared_ptr<plat::GfxDevice>& out) override {
        const plat::GfxResult resultado = plat::RecordingSystem::CreateDevice(guid, destino, out);
        // The base decides first whether the device can be made; on success its device is swapped
        // for the spy, on the same target surface.
        if (resultado == plat::gfxerr::Ok) {
            out = std::make_shared<CDispositivoEspia>(
                plat::RecordingGfx::Config().drivers[0].devices[0], destino);
        }
        return resultado;
    }
};

inline plat::GfxResult CrearSistemaEspia(const plat::Guid*, std::shared_ptr<plat::GfxSystem>& out) {
    out = std::make_shared<CSistemaEspia>(plat::RecordingGfx::Config().drivers[0]);
    return plat::gfxerr::Ok;
}

inline const plat::GfxBackend& BackendEspia() {
    // Static, because SetGfxBackend is given its address and the object has to outlive the call.
    static const plat::GfxBackend backend{plat::RecordingGfxBackend().enumerateDrivers,
                                          CrearSistemaEspia};
    return backend;
}

class CPantallaPrueba {
public:
    CPantallaPrueba() = default;
    ~CPantallaPrueba() {
        // The context goes before the display it draws on, and the display before its window; the
        // globals are reset last.
        contexto.End();
        display.End();
        ventana.Destroy();
        plat::RecordingGfx::Reset();
        plat::SetGfxBackend(nullptr);
        Dibujos().clear();
    }
    CPantallaPrueba(const CPantallaPrueba&) = delete;
    CPantallaPrueba& operator=(const CPantallaPrueba&) = delete;

    // The recording display at that size and a context over its back buffer with the default
    // vista, in a scene with the context active; the log and the draws start empty. 0, or 1.
    // The device offers `etapas` texture stages.
    int IniciarGrabacion(int ancho = 640, int alto = 480, uint32_t etapas = 2) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        plat::SetGfxBackend(&BackendEspia());
        plat::RecordingGfx::Reset();
        // Set before Iniciar, because the device is made from this configuration during the
        // display's start.
        plat::RecordingGfx::Config().drivers[0].devices[0].maxTextureBlendStages = etapas;
        return Iniciar(ancho, alto);
    }
    // The same on OpenGL.
    int IniciarGl(int ancho, int alto) {
        // An earlier recording screen in the same process leaves the dummy driver in the
        // environment.
        unsetenv("SDL_VIDEODRIVER");
        plat::SetGfxBackend(nullptr);
        return Iniciar(ancho, alto);
    }

    CRenderDevice* DarRenderDevice() const { return display.DarRenderDevice(); }

    plat::Window ventana;
    CDisplayDevice display;
    CRenderContext contexto;

private:
    int Iniciar(int ancho, int alto) {
        // The || chain stops at the first step that fails, so no step runs on an unready
        // predecessor; 480 / 640 gives the vista an aspect of 0.75.
        if (ventana.Create("contexto", ancho, alto) != 0 ||
            display.Init(&ventana, nullptr, plat::kGuidTnLHalDevice, nullptr, 0, 15) != 0 ||
            contexto.Init(&display, display.DarBackBuffer(),
                          CrearVistaPorDefecto(float(alto) / float(ancho))) != 0 ||
            display.BeginScene() != 0 || contexto.Activar(true, 0xFF000000, true, 1.0f) != 0) {
            return 1;
        }
        plat::RecordingGfx::Log().clear();
        Dibujos().clear();
        return 0;
    }
};

}  // namespace prueba
