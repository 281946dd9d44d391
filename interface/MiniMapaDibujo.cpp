// The minimap's frame: the map picture, the layer quad, the structure icons, the outline of the
// game view and the notice models; the notice clocks; and the debug shape view over the quad.
#include <algorithm>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "engine3d/models/DespachoMallas.h"
#include "engine3d/models/MallasModelo.h"
#include "engine3d/models/InstanciaModelo.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/models/PistasAnimacion.h"
#include "interface/Aviso.h"
#include "frontend/Configuracion.h"
#include "gui/EstiloGUI.h"
#include "interface/InterfazJuego.h"
#include "interface/MiniMapa.h"
#include "interface/ModoJuegoInterfaz.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"
#include "render/draw/VistaDepuracionMapaRender.h"
#include "render/textures/Imagen.h"
#include "structures/Estructura.h"
#include "structures/EstructuraEntrenamiento.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"
#include "world/VistaDepuracionMapa.h"

namespace {

constexpr uint16_t kIndicesQuad[6] = {0, 1, 3, 0, 3, 2};
constexpr const char* kNombrePuente = "PUENTE";
// Icons cut from the icon style's texture: a bridge, and a marked structure.
struct TIcono {
    int32_t texelX;
    int32_t texelY;
    int32_t ancho;
    int32_t alto;
};
constexpr TIcono kIconoPuente{9, 0, 17, 9};
constexpr TIcono kIconoEstructura{0, 0, 9, 9};
constexpr int32_t kModoIconos = 0x22;
constexpr uint32_t kColorContorno = 0xFFFFFFFF;
// The notice models: the orthographic view's depth range; ticks of the fade-out and the largest
// alpha.
constexpr float kCercaAvisos = 0.1f;
constexpr float kLejosAvisos = 1000.0f;
constexpr int32_t kTicksFundido = 30;
constexpr float kAlfaAvisos = 192.0f;

bool EsPuente(const CEstructura& estructura) {
    const TDefEstructura* definicion = estructura.DarDefEstructura();
    return definicion != nullptr && CompararSinMayusculas(definicion->nombre, kNombrePuente) == 0;
}

bool Marcada(const CEstructura& estructura, int jugador) {
    return (estructura.DarEstado() & kEstadoEstructuraEntrena) != 0 &&
           estructura.DarVidaVista(jugador) != 0;
}

// Where the ray through the screen point meets the ground plane y = 0.
bool PuntoSuelo(const CRenderContext& contexto, float x, float y, TVector2D* suelo) {
    TVector3 origen;
    TVector3 direccion;
    if (!contexto.DarRayoPantalla(x, y, &origen, &direccion) || direccion.y == 0.0f) return false;
    const float t = -origen.y / direccion.y;
    if (t < 0.0f) return false;
    *suelo = CrearVector2D(origen.x + t * direccion.x, origen.z + t * direccion.z);
    return true;
}

// Whether the step would play a hero notice's first animation past its end.
bool FinPrimeraAnimacion(const TAviso& aviso, int32_t paso) {
    const CInstanciaModelo* modelo = aviso.modelo.get();
    if (aviso.tipo != AVISO_HEROE_ATACADO || modelo == nullptr) return false;
    const TAnimacion* primera = modelo->DarModelo()->DarAnimacion(0);
    return primera != nullptr && modelo->DarAnimacion() == primera &&
           modelo->DarFrame() + float(paso) >= float(primera->numFrames);
}

}  // namespace

void CMiniMapa::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN)) return;
    CStaticGUI::Dibujar(contexto, dx, dy);
    const float sx = float(dx + x);
    const float sy = float(dy + y);
    if (mostrarImagenExtra && imagenExtra != nullptr) {
        imagenExtra->Dibujar(sx, sy, contexto, estilo != nullptr ? estilo->colorFondo : 0xFFFFFFFF);
    }
    DibujarCapa(contexto, sx, sy);
    DibujarIconos(contexto, sx, sy);
    DibujarContornoVista(contexto, sx, sy);
    DibujarAvisos(contexto, sx, sy);
}

// The quad is a diamond, so it goes as an indexed list of two triangles rather than as an
// axis-aligned quad that the context would clip.
void CMiniMapa::DibujarCapa(CRenderContext* contexto, float sx, float sy) {
    for (int i = 0; i < 4; i++) {
        verticesPantalla[i] = vertices[i];
        verticesPantalla[i].x += sx;
        verticesPantalla[i].y += sy;
    }
    contexto->DibujarMallaTexturada2D(6, kIndicesQuad, 4, verticesPantalla, textura,
                                      kFlagsPorDefecto);
}

void CMiniMapa::DibujarIconos(CRenderContext* contexto, float sx, float sy) {
    CSuperficie* iconos = estiloIconos != nullptr ? estiloIconos->textura : nullptr;
    if (iconos == nullptr || mundo == nullptr) return;
    const CCivilizacion* local = mundo->DarCivilizacionLocal();
    const int jugador = local != nullptr ? local->DarJugador() : -1;
    const bool colorJugador = DarConfiguracion()->SHOW_CIVILIZATION_COLORS;
    CVectorDinamico<int32_t>& ids = mundo->DarIdsEstructuras();
    for (int pasada = 0; pasada < 2; pasada++) {
        const TIcono& icono = pasada == 0 ? kIconoPuente : kIconoEstructura;
        for (int i = 0; i < ids.DarNumElementos(); i++) {
            const auto* estructura =
                dynamic_cast<const CEstructura*>(mundo->DarTablaEntes().BuscarHandle(ids[i]));
            if (estructura == nullptr) continue;
            if (pasada == 0 ? !EsPuente(*estructura) : !Marcada(*estructura, jugador)) continue;
            const CCivilizacion* duenyo = estructura->DarCivilizacionVista(jugador);
            const uint32_t color = duenyo != nullptr && !duenyo->EsNeutral()
                                       ? ColorBando(duenyo, local, colorJugador)
                                       : kColorNeutral;
            const TPuntoPantalla centro =
                proyeccion.MapaAWidget(estructura->DarCentro().x, estructura->DarCentro().z);
            const int32_t rect[4] = {int32_t(sx + centro.x) - icono.ancho / 2,
                                     int32_t(sy + centro.y) - icono.alto / 2, icono.ancho,
                                     icono.alto};
            DibujarTextura(contexto, rect, color, iconos, icono.texelX, icono.texelY,
                           kModoIconos, false, false);
        }
    }
}

// The corners of the game view turned into ground points through the game's own render
// context, joined on the minimap.
void CMiniMapa::DibujarContornoVista(CRenderContext* contexto, float sx, float sy) const {
    IModoJuegoInterfaz* modo = Modo();
    const CRenderContext* contextoJuego = modo != nullptr ? modo->DarContextoRender() : nullptr;
    if (contextoJuego == nullptr || interfaz == nullptr) return;
    const TRectViewport& vista = interfaz->DarRectanguloVista();
    if (vista.ancho <= 0 || vista.alto <= 0) return;
    const float x0 = float(vista.x);
    const float y0 = float(vista.y);
    const float x1 = float(vista.x + vista.ancho);
    const float y1 = float(vista.y + vista.alto);
    const float esquinas[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    TPuntoPantalla puntos[4];
    for (int i = 0; i < 4; i++) {
        TVector2D suelo;
        if (!PuntoSuelo(*contextoJuego, esquinas[i][0], esquinas[i][1], &suelo)) return;
        const TPuntoPantalla punto = proyeccion.MapaAWidget(suelo.x, suelo.z);
        puntos[i] = TPuntoPantalla{sx + punto.x, sy + punto.y};
    }
    for (int i = 0; i < 4; i++) {
        contexto->DibujarLinea2D(puntos[i], puntos[(i + 1) % 4], kColorContorno);
    }
}

// The notice models in an orthographic view of one unit a pixel centred on the screen, over
// everything (no depth test), fading over their last flashing ticks.
void CMiniMapa::DibujarAvisos(CRenderContext* contexto, float sx, float sy) const {
    if (interfaz == nullptr || interfaz->DarAvisos().empty()) return;
    const float ancho = float(contexto->DarAnchoPantalla());
    const float alto = float(contexto->DarAltoPantalla());
    if (ancho <= 0.0f || alto <= 0.0f) return;
    CVista vista;
    static_cast<void>(vista.Init(ancho * 0.25f, kCercaAvisos, kLejosAvisos, alto / ancho,
                                 TCuaternion{}, CrearVector3(0.0f, 0.0f, -10.0f), -1.0f, 1.0f,
                                 1.0f, -1.0f, true));
    CRenderContext orto;
    if (orto.InitHijo(contexto, vista) != 0 || orto.Activar(false, 0, false, 1.0f) != 0) {
        orto.End();
        return;
    }
    CRenderDevice* dispositivo = orto.DarRenderDevice();
    const bool zBuffer =
        dispositivo != nullptr && (dispositivo->DarBitsEstado() & kBitZBuffer) != 0;
    if (dispositivo != nullptr) static_cast<void>(dispositivo->PonerZBuffer(false));
    for (const std::unique_ptr<TAviso>& entrada : interfaz->DarAvisos()) {
        const TAviso& aviso = *entrada;
        CInstanciaModelo* modelo = aviso.modelo.get();
        if (modelo == nullptr || aviso.destello == 0) continue;
        const TPuntoPantalla punto = proyeccion.MapaAWidget(aviso.punto.x, aviso.punto.z);
        const TVector3 posicion = CrearVector3(sx + punto.x - ancho * 0.5f,
                                               -(sy + punto.y - alto * 0.5f), 0.0f);
        const float fundido = std::min(float(aviso.destello) / float(kTicksFundido), 1.0f);
        const uint32_t alfa = uint32_t(fundido * kAlfaAvisos);
        modelo->PonerTransformacion({TCuaternion{}, posicion});
        modelo->PonerVisible(true);
        static_cast<void>(DibujarInstanciaColor(modelo, &orto,
                                                (alfa << 24) | (aviso.color & 0xFFFFFF),
                                                kFiltroTodas));
        modelo->PonerVisible(false);
    }
    if (dispositivo != nullptr) static_cast<void>(dispositivo->PonerZBuffer(zBuffer));
    orto.End();
}

// A tick plays what the frames left of the last tick; a frame plays up to its fraction of the
// tick, so the models move smoothly between ticks. A hero notice's model turns from its first
// animation to its second, looping, at the first's end; the step that would run past it is not
// played.
void CMiniMapa::AvanzarAvisos(float factor, bool tick) {
    if (interfaz == nullptr) return;
    for (const std::unique_ptr<TAviso>& entrada : interfaz->DarAvisos()) {
        TAviso& aviso = *entrada;
        if (aviso.modelo == nullptr) continue;
        int32_t paso = PasoAviso(aviso, factor, tick);
        if (FinPrimeraAnimacion(aviso, paso)) {
            aviso.modelo->PonerAnimacion(aviso.modelo->DarModelo()->DarAnimacion(1), 0, true, 1.0f);
            paso = 0;
        }
        aviso.modelo->ActualizarAnimacion(uint32_t(paso));
        AvanzarRelojesAviso(&aviso, paso, tick);
    }
}

int32_t CMiniMapa::PasoAviso(const TAviso& aviso, float factor, bool tick) {
    const float objetivo =
        tick ? float(aviso.aux1) : float(aviso.aux1 - kMsTick) + float(kMsTick) * factor;
    return std::max(int32_t(objetivo) - aviso.aux2, 0);
}

void CMiniMapa::AvanzarRelojesAviso(TAviso* aviso, int32_t paso, bool tick) {
    if (tick) {
        aviso->aux2 = aviso->aux1;
        aviso->aux1 += kMsTick;
    } else {
        aviso->aux2 += paso;
    }
}

void CMiniMapa::DibujarDepuracion(CRenderContext* contexto) {
    if (vistaDepuracion == nullptr || !Inicializado()) return;
    auto* servicio = dynamic_cast<CVistaDepuracionMapaRender*>(vistaDepuracion->DarServicio());
    CSuperficie* objetivo = servicio != nullptr ? servicio->DarObjetivo() : nullptr;
    if (objetivo == nullptr) return;
    const TRectViewport area = DarAreaMapa();
    TVerticePantalla quad[4];
    for (int i = 0; i < 4; i++) {
        quad[i] = vertices[i];
        quad[i].x += float(area.x);
        quad[i].y += float(area.y);
        quad[i].u = (i & 1) != 0 ? 1.0f : 0.0f;
        quad[i].v = (i & 2) != 0 ? 1.0f : 0.0f;
    }
    contexto->DibujarMallaTexturada2D(6, kIndicesQuad, 4, quad, objetivo, kFlagsPorDefecto);
}
