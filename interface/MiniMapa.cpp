/*
 * Projects the map, turned 45 degrees to match the camera, onto a widget, and turns mouse input
 * into positions and events for the parent. CProyeccionMiniMapa does the conversion both ways; the
 * widget gives it the map and widget sizes in Init, then builds its textured diamond and click
 * outline from it. Init needs a game screen among the parents, since world and surfaces come
 * through its interface, and a failure undoes everything through End. A mouse position is stored
 * before its event goes out, so it is already in place when the parent is notified.
 */
#include "interface/MiniMapa.h"

#include <algorithm>
#include <cmath>

#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/PantallaJuego.h"
#include "map/MapaLogico.h"
#include "render/device/GestorSuperficies.h"
#include "render/device/Textura.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// cos and sin of -45 degrees: the camera's yaw.
const float kCos = std::cos(-0.7853981634f);
const float kSin = std::sin(-0.7853981634f);

// With both constants near 0.707 in size and kSin negative, (10, 0) turns into (7.07, -7.07).
TVector2D Girar(float x, float z) {
    return CrearVector2D(x * kCos - z * kSin, x * kSin + z * kCos);
}

// Undoes Girar by changing the sign of the sine: (7.07, -7.07) gives (10, 0) again.
TVector2D GirarInverso(float x, float z) {
    return CrearVector2D(x * kCos + z * kSin, -x * kSin + z * kCos);
}

}  // namespace

// --- CProyeccionMiniMapa ---

void CProyeccionMiniMapa::Init(int32_t ancho, int32_t alto, int32_t anchoW, int32_t altoW) {
    centroMapa = CrearVector2D(float(ancho) * 0.5f, float(alto) * 0.5f);
    anchoWidget = float(anchoW);
    altoWidget = float(altoW);
    const float esquinas[4][2] = {{0.0f, 0.0f},
                                  {float(ancho), 0.0f},
                                  {0.0f, float(alto)},
                                  {float(ancho), float(alto)}};
    float minimo[2] = {0.0f, 0.0f};
    float maximo[2] = {0.0f, 0.0f};
    for (int i = 0; i < 4; i++) {
        const TVector2D girada =
            Girar(esquinas[i][0] - centroMapa.x, esquinas[i][1] - centroMapa.z);
        minimo[0] = i == 0 ? girada.x : std::min(minimo[0], girada.x);
        minimo[1] = i == 0 ? girada.z : std::min(minimo[1], girada.z);
        maximo[0] = i == 0 ? girada.x : std::max(maximo[0], girada.x);
        maximo[1] = i == 0 ? girada.z : std::max(maximo[1], girada.z);
    }
    // Cut to whole units towards zero. A map of 100 by 100 has corners 70.71 from its centre, so
    // this gives -70, -70, 141 and 141, and semiRotado is 70.5 each way.
    limitesRotados[0] = int32_t(minimo[0]);
    limitesRotados[1] = int32_t(minimo[1]);
    limitesRotados[2] = int32_t(std::fabs(maximo[0] - minimo[0]));
    limitesRotados[3] = int32_t(std::fabs(maximo[1] - minimo[1]));
    semiRotado = CrearVector2D(float(limitesRotados[2]) * 0.5f, float(limitesRotados[3]) * 0.5f);
}

TPuntoPantalla CProyeccionMiniMapa::MapaAWidget(float mx, float mz) const {
    const TVector2D girada = Girar(mx - centroMapa.x, mz - centroMapa.z);
    const float wr = float(limitesRotados[2]);
    const float hr = float(limitesRotados[3]);
    if (wr <= 0.0f || hr <= 0.0f) return TPuntoPantalla{};
    // Turned z grows upwards and widget y downwards, hence the subtraction. The centre of a 100 by
    // 100 map lands at (100, 100) in a 200 by 200 widget: 200 * 70.5 / 141 = 100.
    return TPuntoPantalla{anchoWidget * (girada.x + semiRotado.x) / wr,
                          altoWidget - (girada.z + semiRotado.z) * altoWidget / hr};
}

// Runs MapaAWidget backwards. Nothing is clamped, so a pixel outside the diamond gives a place
// outside the map: with a 100 by 100 map in a 200 by 200 widget, (0, 0) comes out near (-49.7,
// 50).
TVector2D CProyeccionMiniMapa::WidgetAMapa(float px, float py) const {
    if (anchoWidget <= 0.0f || altoWidget <= 0.0f) return CrearVector2D(-1.0f, -1.0f);
    const float rx = px * float(limitesRotados[2]) / anchoWidget - semiRotado.x;
    const float rz = (altoWidget - py) * float(limitesRotados[3]) / altoWidget - semiRotado.z;
    const TVector2D mapa = GirarInverso(rx, rz);
    return CrearVector2D(mapa.x + centroMapa.x, mapa.z + centroMapa.z);
}

// --- CMiniMapa ---

CMiniMapa::~CMiniMapa() {
    // Covers a widget destroyed without End; after End the pointers are null and it does nothing.
    LiberarRecursos();
}

CInterfazJuego* CMiniMapa::BuscarInterfaz() const {
    for (const CControlGUI* control = padre; control != nullptr; control = control->DarPadre()) {
        if (const auto* juego = dynamic_cast<const CPantallaJuego*>(control)) {
            return juego->DarInterfaz();
        }
    }
    return nullptr;
}

IModoJuegoInterfaz* CMiniMapa::Modo() const {
    return interfaz != nullptr ? interfaz->DarModo() : nullptr;
}

int32_t CMiniMapa::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                        const char* parametros) {
    // A second Init first gives back what the former one took.
    End();
    if (CStaticGUI::InitTexto(desc, "", nuevosFlags, parametros) != 0) {
        End();
        return 1;
    }
    interfaz = BuscarInterfaz();
    IModoJuegoInterfaz* modo = Modo();
    mundo = modo != nullptr ? modo->DarMundoJuego() : nullptr;
    superficies = modo != nullptr ? modo->DarGestorSuperficies() : nullptr;
    anchoCapa = int32_t(kEscalaCapa * float(w));
    altoCapa = int32_t(kEscalaCapa * float(h));
    // The fog steps divide by the layer's size less one and the dots by the map's size.
    if (mundo == nullptr || mundo->DarMapa().DarAncho() <= 0 || mundo->DarMapa().DarAlto() <= 0 ||
        anchoCapa < 2 || altoCapa < 2 || CrearTextura() != 0) {
        // The test creates the texture last, so an unfit size creates none; End also ends the base
        // control started above.
        End();
        return 1;
    }
    posicionPulsacion = TPuntoPantalla{-1.0f, -1.0f};
    anchoCeldas = mundo->DarMapa().DarAncho();
    altoCeldas = mundo->DarMapa().DarAlto();
    anchoMapa = float(anchoCeldas);
    altoMapa = float(altoCeldas);
    redibujar = true;
    mostrarImagenExtra = false;
    if (CGestorRecursosGUI* gestor = DarGestor()) estiloIconos = gestor->BuscarEstilo(kEstiloIconos);
    // The quad is built from this projection and from the texture, so both must be ready before
    // ConstruirQuad.
    proyeccion.Init(anchoCeldas, altoCeldas, w, h);
    ConstruirQuad();
    arrastreValido = true;
    // The game's one minimap takes the debug view's slot; one put there by others is kept.
    registradoDepuracion = DarMiniMapaDepuracion() == nullptr;
    if (registradoDepuracion) PonerMiniMapaDepuracion(this);
    return 0;
}

int32_t CMiniMapa::CrearTextura() {
    if (superficies == nullptr) return 1;
    textura = superficies->CrearSuperficie(uint32_t(anchoCapa), uint32_t(altoCapa));
    return textura != nullptr ? 0 : 1;
}

// The map corners (0, H), (W, H), (0, 0), (W, 0) mapped and moved outwards; the outline takes
// them in the order (0, 0), (W, 0), (W, H), (0, H) so that only the diamond takes clicks.
void CMiniMapa::ConstruirQuad() {
    const float esquinas[4][2] = {{0.0f, altoMapa}, {anchoMapa, altoMapa}, {0.0f, 0.0f},
                                  {anchoMapa, 0.0f}};
    const float margenes[4][2] = {{-kMargenQuad, -kMargenQuad},
                                  {kMargenQuad, -kMargenQuad},
                                  {-kMargenQuad, kMargenQuad},
                                  {kMargenQuad, kMargenQuad}};
    // The surface may be larger than asked, and then the coordinates stop at the part in use: 200
    // asked of 256 gives u = 200 / 256 = 0.78.
    const float anchoReal = textura->TieneSuperficie() ? float(textura->DarAnchoNivel(0))
                                                       : float(anchoCapa);
    const float altoReal = textura->TieneSuperficie() ? float(textura->DarAltoNivel(0))
                                                      : float(altoCapa);
    const float u = float(anchoCapa) / anchoReal;
    const float v = float(altoCapa) / altoReal;
    const float coordenadas[4][2] = {{0.0f, 0.0f}, {u, 0.0f}, {0.0f, v}, {u, v}};
    // On a square map the corners come out in the order top, right, left, bottom.
    for (int i = 0; i < 4; i++) {
        const TPuntoPantalla punto = proyeccion.MapaAWidget(esquinas[i][0], esquinas[i][1]);
        vertices[i] = TVerticePantalla{punto.x + margenes[i][0], punto.y + margenes[i][1], 0.0f,
                                       1.0f, 0xFFFFFFFF, coordenadas[i][0], coordenadas[i][1]};
    }
    // Goes round the diamond: left, bottom, right, top on a square map. In the order of the
    // vertices the outline would cross itself.
    const TVector2D silueta[4] = {CrearVector2D(vertices[2].x, vertices[2].y),
                                  CrearVector2D(vertices[3].x, vertices[3].y),
                                  CrearVector2D(vertices[1].x, vertices[1].y),
                                  CrearVector2D(vertices[0].x, vertices[0].y)};
    PonerSilueta(silueta, 4);
}

void CMiniMapa::LiberarRecursos() {
    // The slot is emptied only if this widget still holds it.
    if (registradoDepuracion && DarMiniMapaDepuracion() == this) PonerMiniMapaDepuracion(nullptr);
    registradoDepuracion = false;
    CGestorRecursosGUI* gestor = padre != nullptr ? DarGestor() : nullptr;
    if (gestor != nullptr) {
        if (imagenExtra != nullptr) gestor->LiberarImagen(imagenExtra);
        if (estiloIconos != nullptr) gestor->LiberarEstilo(estiloIconos);
    }
    imagenExtra = nullptr;
    estiloIconos = nullptr;
    // The surface manager destroys the texture, so its pointer is let go only afterwards.
    if (textura != nullptr && superficies != nullptr) {
        static_cast<void>(superficies->DestruirSuperficie(textura));
    }
    textura = nullptr;
    superficies = nullptr;
    mundo = nullptr;
    interfaz = nullptr;
    vistaDepuracion = nullptr;
}

void CMiniMapa::End() {
    // Comes before the base's End because the resource manager is reached only while there is a
    // parent.
    LiberarRecursos();
    redibujar = false;
    arrastreValido = false;
    mostrarImagenExtra = false;
    capturaPendiente = false;
    posicionPulsacion = TPuntoPantalla{-1.0f, -1.0f};
    CStaticGUI::End();
}

// A null or empty name leaves that part as it was; a new image first releases the one held.
void CMiniMapa::PonerImagenes(const char* estiloMapa, const char* imagen) {
    CGestorRecursosGUI* gestor = DarGestor();
    if (gestor == nullptr) return;
    if (estiloMapa != nullptr && estiloMapa[0] != '\0') {
        CGestorRecursosGUI::DefinirEstiloGUI(gestor, kEstiloMapa, estiloMapa);
    }
    if (imagen != nullptr && imagen[0] != '\0') {
        if (imagenExtra != nullptr) gestor->LiberarImagen(imagenExtra);
        imagenExtra = gestor->DarImagen(imagen, true);
    }
}

bool CMiniMapa::DepuracionVerTodo() const {
    const IModoJuegoInterfaz* modo = Modo();
    const uint32_t depuracion = modo != nullptr ? modo->DarFlagsDepuracion() : 0;
    // Needs DEPURACION_ACTIVA together with at least one of the two others.
    return (depuracion & DEPURACION_ACTIVA) != 0 &&
           (depuracion & (DEPURACION_VER_TODO | DEPURACION_TERRENO_DESCUBIERTO)) != 0;
}

// --- input ---

bool CMiniMapa::TieneCaptura() const {
    return padre != nullptr && padre->DarHijoCapturado() == this;
}

void CMiniMapa::Notificar(int32_t tipo, int32_t valor) {
    if (padre != nullptr) padre->NotificarEvento(TEventoGUI{this, tipo, valor});
}

void CMiniMapa::AnotarPulsacion(int32_t px, int32_t py, bool acotar) {
    // Relative to the widget's corner. With acotar, a pointer at 250 over a widget at x 20 and 200
    // wide gives 230, held to 200.
    float rx = float(px - x);
    float ry = float(py - y);
    if (acotar) {
        rx = std::clamp(rx, 0.0f, float(w));
        ry = std::clamp(ry, 0.0f, float(h));
    }
    posicionPulsacion = TPuntoPantalla{rx, ry};
}

bool CMiniMapa::BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton,
                           bool dentro) {
    // Read before the capture changes: it lets a release outside the widget still arrive after a
    // press inside.
    const bool capturaba = TieneCaptura();
    if ((boton != kBotonIzquierdo && boton != kBotonDerecho) || !(dentro || capturaba)) {
        return RespuestaRaton(dentro);
    }
    const bool pulsa = (pulsado & 1) != 0;
    AnotarPulsacion(px, py, false);
    // Set by a right double click: the next button event uses up the mark and leaves the capture
    // alone.
    if (capturaPendiente) {
        capturaPendiente = false;
    } else if (padre != nullptr) {
        padre->CapturarRaton(this, pulsa);
    }
    Notificar(boton == kBotonIzquierdo ? kEventoIzquierdo : kEventoDerecho, pulsa ? 1 : 0);
    // A transparent widget notifies its parent but reports the event as unused.
    return !TieneFlags(F_TRANSPARENTE);
}

bool CMiniMapa::DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) {
    if ((boton != kBotonIzquierdo && boton != kBotonDerecho) || !(dentro || TieneCaptura())) {
        return RespuestaRaton(dentro);
    }
    AnotarPulsacion(px, py, false);
    if (boton == kBotonIzquierdo) {
        if (padre != nullptr) padre->CapturarRaton(this, true);
    } else {
        capturaPendiente = true;
    }
    Notificar(boton == kBotonIzquierdo ? kEventoDobleIzquierdo : kEventoDobleDerecho, 1);
    return !TieneFlags(F_TRANSPARENTE);
}

bool CMiniMapa::MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) {
    // Only the left button alone drags; with another of the three held too, the base handles the
    // move.
    if (TieneCaptura() && (botones & (kBotonIzquierdo | kBotonDerecho | kBotonCentral)) ==
                              static_cast<uint32_t>(kBotonIzquierdo)) {
        // Clamped, so a drag beyond the edge keeps to the edge.
        AnotarPulsacion(px, py, true);
        Notificar(kEventoArrastre, 1);
        return !TieneFlags(F_TRANSPARENTE);
    }
    return CStaticGUI::MovimientoRaton(px, py, botones, dentro);
}

// --- frame ---

void CMiniMapa::Tick(uint32_t tiempo) {
    CStaticGUI::Tick(tiempo);
    AvanzarAvisos(0.0f, true);
}

void CMiniMapa::Actualizar(float factorTick, float factorPaso) {
    CStaticGUI::Actualizar(factorTick, factorPaso);
    if (!Inicializado()) return;
    // Init sets redibujar, so the first update after it draws the layer.
    if (redibujar) RedibujarCapa();
    AvanzarAvisos(factorTick, false);
}

// --- the debug shape view ---

TRectViewport CMiniMapa::DarAreaMapa() const {
    // x and y are relative to the parent, which converts them in place; without one they go out as
    // they are.
    int32_t sx = x;
    int32_t sy = y;
    if (padre != nullptr) padre->ClienteAPantalla(&sx, &sy);
    return TRectViewport{sx, sy, w, h};
}
