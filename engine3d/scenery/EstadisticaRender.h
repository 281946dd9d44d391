#pragma once
// The render statistics overlay of the game view: frames per second, a graph of the last 100
// frame times with its scale, the triangles of the frame and the graphics options in force. The
// scenery keeps its state; the game mode asks for it once per frame while the overlay is on.
#include <array>
#include <cstdint>
#include <string>

class CRenderContext;

// Where the overlay draws: screen text and lines.
class ISalidaEstadistica {
public:
    virtual ~ISalidaEstadistica() = default;
    virtual void Texto(int32_t x, int32_t y, uint32_t color, const std::string& texto) = 0;
    virtual void Linea(float x0, float y0, float x1, float y1, uint32_t color) = 0;
};

// The graphics options the overlay lists.
struct TOpcionesEstadistica {
    bool gestionTexturas = false;
    uint32_t flagsCalidad = 0;
    int32_t modoSubpixel = 0;
    bool cursorHardware = false;
    bool bltPantallaCompleta = false;
};

class CEstadisticaRender {
public:
    static constexpr int32_t kNumTiempos = 100;

    CEstadisticaRender();
    // Every frame time unset, as before the first frame.
    void Reiniciar();
    // Counts a frame at `ahora` (milliseconds) and draws the overlay with the frame's triangles.
    void Dibujar(ISalidaEstadistica& salida, uint32_t ahora, uint32_t poligonos,
                 const TOpcionesEstadistica& opciones);

    // Dibujar on the render context, now, with the frame's model triangles and the options of the
    // context's devices; whether the hardware cursor is in use is the shell's to say.
    void DibujarEnContexto(CRenderContext* contexto, bool cursorHardware);

    uint32_t DarFPS() const { return fps; }

private:
    void ContarFrame(uint32_t ahora);
    void GuardarTiempo(uint32_t ahora);
    void DibujarGrafica(ISalidaEstadistica& salida);
    float AlturaGrafica(uint32_t tiempo) const;

    uint32_t framesContados = 0;
    uint32_t ultimaActualizacion = 0;
    uint32_t fps = 0;
    std::array<uint32_t, kNumTiempos> tiempos{};
    int32_t escritura = 0;
    uint32_t anterior = 0;
    uint32_t minimo = 0;
    uint32_t maximo = 0;
    uint32_t muestras = 0;
    uint32_t minimoMostrado = 0;
    uint32_t maximoMostrado = 0;
};

// Draws through the render context's debug text and 2D lines.
class CSalidaEstadisticaContexto : public ISalidaEstadistica {
public:
    explicit CSalidaEstadisticaContexto(CRenderContext* nuevoContexto) : contexto(nuevoContexto) {}
    void Texto(int32_t x, int32_t y, uint32_t color, const std::string& texto) override;
    void Linea(float x0, float y0, float x1, float y1, uint32_t color) override;

private:
    CRenderContext* contexto;
};
