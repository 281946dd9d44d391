/*
 * Keeps queued shapes as heap copies in map coordinates until Dibujar converts them to view
 * points, hands them to the service and frees them. Init takes over the service and must succeed
 * before anything is drawn, though shapes can be queued without it. The queue is also emptied by
 * Init, End and Vaciar. The function that creates the service is held apart from the class, in one
 * pointer for the whole program.
 */
#include "world/VistaDepuracionMapa.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "map/MapaLogico.h"
#include "world/Mundo.h"

namespace {

FCrearVistaDepuracionMapa g_creador = nullptr;

}  // namespace

void PonerCreadorVistaDepuracionMapa(FCrearVistaDepuracionMapa creador) {
    g_creador = creador;
}

FCrearVistaDepuracionMapa DarCreadorVistaDepuracionMapa() {
    return g_creador;
}

CVistaDepuracionMapa::~CVistaDepuracionMapa() {
    End();
    // End does nothing on a view that is not initialised, so shapes queued in that state are freed
    // here. The service goes last because End still calls it.
    LiberarFormas();
    delete servicio;
}

int CVistaDepuracionMapa::Init(IVistaDepuracionMapa* nuevoServicio, CMundo* nuevoMundo) {
    End();
    // Init may be repeated with the service already owned, which must then survive.
    if (nuevoServicio != servicio) {
        delete servicio;
        servicio = nuevoServicio;
    }
    mundo = nuevoMundo;
    LiberarFormas();
    if (!servicio) {
        return 1;
    }
    int resultado = servicio->CrearObjetivo(kAnchoVistaDepuracion, kAltoVistaDepuracion);
    if (resultado == 0) {
        resultado = servicio->Registrar();
    }
    if (resultado != 0) {
        // A failed Registrar leaves a target behind, so it is destroyed here. The service stays
        // owned, and inicializada stays 0.
        servicio->DestruirObjetivo();
        return resultado;
    }
    inicializada = 1;
    return 0;
}

void CVistaDepuracionMapa::End() {
    // The flag is set only with a service present, so the calls below need no null check.
    if (!inicializada) {
        return;
    }
    LiberarFormas();
    servicio->DestruirObjetivo();
    servicio->Quitar();
    inicializada = 0;
}

void CVistaDepuracionMapa::LiberarFormas() {
    for (auto* nodo = formas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    formas.Vaciar();
}

int CVistaDepuracionMapa::Anyadir(const TFormaDepuracion& forma) {
    auto* copia = new (std::nothrow) TFormaDepuracion(forma);
    // When memory runs out the shape is dropped and the length returned is the old one.
    if (copia && !formas.Anyadir(copia)) {
        delete copia;
    }
    return formas.DarNumElementos();
}

int CVistaDepuracionMapa::AnyadirCirculo(const TVector2D& centro, float radio, uint32_t color) {
    TFormaDepuracion forma;
    forma.a = centro;
    forma.radio = radio;
    forma.tipo = FORMA_CIRCULO;
    forma.color = color;
    return Anyadir(forma);
}

int CVistaDepuracionMapa::AnyadirRectangulo(const TVector2D& a, const TVector2D& b,
                                            uint32_t color, bool relleno) {
    TFormaDepuracion forma;
    forma.a = a;
    forma.b = b;
    forma.relleno = relleno ? 1 : 0;
    forma.tipo = FORMA_RECTANGULO;
    forma.color = color;
    return Anyadir(forma);
}

int CVistaDepuracionMapa::AnyadirLinea(const TVector2D& a, const TVector2D& b, uint32_t color) {
    TFormaDepuracion forma;
    forma.a = a;
    forma.b = b;
    forma.tipo = FORMA_LINEA;
    forma.color = color;
    return Anyadir(forma);
}

void CVistaDepuracionMapa::Vaciar() {
    LiberarFormas();
    if (inicializada && !servicio->TieneObjetivo()) {
        // A target lost with the device; one that cannot be made now is tried again next time.
        (void)servicio->CrearObjetivo(kAnchoVistaDepuracion, kAltoVistaDepuracion);
    }
}

TPuntoVistaDepuracion CVistaDepuracionMapa::APuntoVista(const TVector2D& punto) const {
    // The map size is 0 until the first Dibujar; this also keeps the divisions below from dividing
    // by zero.
    if (anchoMapa <= 0 || altoMapa <= 0) {
        return {};
    }
    // Fractions are dropped before scaling, and the scaling is whole-number too. On a 256 by 256
    // map with a 128 by 64 view, (100.7, 200.2) gives x = 100 * 128 / 256 = 50 and y = 56 * 64 /
    // 256 = 14.
    const auto x = static_cast<int32_t>(punto.x);
    const auto z = static_cast<int32_t>(punto.z);
    return {static_cast<float>(x * anchoVista / anchoMapa),
            static_cast<float>(std::abs(z - altoMapa) * altoVista / altoMapa)};
}

void CVistaDepuracionMapa::Dibujar(int32_t ancho, int32_t alto) {
    if (!inicializada || !servicio->TieneObjetivo() || !mundo) {
        return;
    }
    // APuntoVista and DibujarForma read these four sizes, so they are set before any shape is
    // drawn.
    anchoMapa = mundo->DarMapa().DarAncho();
    altoMapa = mundo->DarMapa().DarAlto();
    anchoVista = ancho;
    altoVista = alto;
    // When drawing cannot begin the queue is kept, not freed.
    if (!servicio->Empezar()) {
        return;
    }
    for (auto* nodo = formas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        DibujarForma(*nodo->elemento);
    }
    LiberarFormas();
    servicio->Terminar();
}

void CVistaDepuracionMapa::DibujarForma(const TFormaDepuracion& forma) {
    const TPuntoVistaDepuracion a = APuntoVista(forma.a);
    switch (forma.tipo) {
    case FORMA_CIRCULO: {
        // The radius follows the vertical scale alone, whatever the view's width: radius 8 on a
        // map 256 high in a view 64 high becomes 2.
        const float escala =
            altoMapa > 0 ? static_cast<float>(altoVista) / static_cast<float>(altoMapa) : 0.0f;
        servicio->Circulo(a, forma.radio * escala, forma.color);
        break;
    }
    case FORMA_RECTANGULO:
        servicio->Rectangulo(a, APuntoVista(forma.b), forma.color, forma.relleno != 0);
        break;
    case FORMA_LINEA: servicio->Linea(a, APuntoVista(forma.b), forma.color); break;
    default: break;
    }
}
