#pragma once
// A debugging aid of the world: while the world draws, AI code queues simple shapes in map
// coordinates (circles, rectangles, lines); at the end of the frame they are drawn, z growing
// upwards, into a small render target shown beside the minimap. The target and the drawing are
// a presentation service; a target lost with the device comes back at the next Vaciar.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "world/IVistaDepuracionMapa.h"

class CMundo;

// Kinds of queued shape.
enum : int32_t { FORMA_CIRCULO = 0, FORMA_RECTANGULO = 1, FORMA_LINEA = 2 };

struct TFormaDepuracion {
    TVector2D a;
    TVector2D b;
    float radio = 0.0f;
    uint8_t relleno = 0;
    int32_t tipo = FORMA_CIRCULO;
    uint32_t color = 0;
};

// The render target's size.
constexpr int32_t kAnchoVistaDepuracion = 128;
constexpr int32_t kAltoVistaDepuracion = 64;

class CVistaDepuracionMapa {
public:
    CVistaDepuracionMapa() = default;
    ~CVistaDepuracionMapa();
    CVistaDepuracionMapa(const CVistaDepuracionMapa&) = delete;
    CVistaDepuracionMapa& operator=(const CVistaDepuracionMapa&) = delete;

    // Ends a previous state, keeps the service (owned from then on, null allowed) and the world,
    // empties the queue and makes the render target; on success joins the device's resources.
    // 0, 1 without a service, or the target's error.
    [[nodiscard]] int Init(IVistaDepuracionMapa* nuevoServicio, CMundo* nuevoMundo);
    // Frees the shapes and the target and leaves the device's resources; harmless when repeated.
    void End();

    // Each queues a shape and answers the queue's new length.
    int AnyadirCirculo(const TVector2D& centro, float radio, uint32_t color);
    int AnyadirRectangulo(const TVector2D& a, const TVector2D& b, uint32_t color, bool relleno);
    int AnyadirLinea(const TVector2D& a, const TVector2D& b, uint32_t color);
    // Frees every queued shape and makes the target again when it is missing.
    void Vaciar();
    // Draws the queue at the view's size and empties it; nothing without a target or a world.
    void Dibujar(int32_t ancho, int32_t alto);

    // The view point of a map point: x to the right, z upwards from the bottom edge.
    TPuntoVistaDepuracion APuntoVista(const TVector2D& punto) const;

    bool EstaInicializada() const { return inicializada != 0; }
    int DarNumFormas() const { return formas.DarNumElementos(); }
    IVistaDepuracionMapa* DarServicio() const { return servicio; }

private:
    int Anyadir(const TFormaDepuracion& forma);
    void DibujarForma(const TFormaDepuracion& forma);
    void LiberarFormas();

    uint8_t inicializada = 0;
    CLista<TFormaDepuracion*> formas;
    int32_t anchoMapa = 0;
    int32_t altoMapa = 0;
    IVistaDepuracionMapa* servicio = nullptr;
    CMundo* mundo = nullptr;
    int32_t anchoVista = 0;
    int32_t altoVista = 0;
};
