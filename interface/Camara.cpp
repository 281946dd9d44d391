/*
 * Runs the camera in two layers: ticks change its state and frames blend between the last two
 * ticks. Tick copies the look-at point, angles and zoom progress to their previous values, then
 * applies the movement under way, the zoom and the ground height. Actualizar mixes both sets by
 * the frame's fraction and rebuilds the view only when something differs. In game mode puntoMira
 * is the point looked at and the eye stands back from it; in free mode it is the eye itself, so
 * changing mode has to convert it. Calls that jump also write the previous values, which leaves
 * nothing to blend.
 */
#include "interface/Camara.h"

#include <cmath>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "map/MapaLogico.h"
#include "render/AleatorioPresentacion.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr float kCampoVision = 50.0f * CCamara::kGrado;
constexpr float kCerca = 1.0f;
constexpr float kLejos = 100.0f;
// Drawable height over width until the owner sets the window's.
constexpr float kAspectoInicial = 0.75f;
// Zoom progress added in the first tick; the step then grows by this same amount each tick, up to
// kPasoZoomMaximo.
constexpr float kPasoZoomInicial = 0.04f;
constexpr float kPasoZoomMaximo = 0.5f;
constexpr float kPasoExtra = 0.1f;
constexpr float kBajadaInicial = 0.1f;
constexpr float kAceleracionBajada = 0.005f;
constexpr float kVelocidadVagar = 0.1f;
constexpr int32_t kTicksVagar = 150;
constexpr float kToleranciaZoom = 0.001f;
const TVector3 kPuntoInicial = {40.0f, 0.0f, 28.0f};

struct TNivelZoom {
    float inclinacion;
    float distancia;
};
// Ordered from near to far, pitch and distance changing together. CambiarNivelZoom recognises the
// current level by its pitch, so two levels must not share one.
const TNivelZoom kNiveles[] = {
    {CCamara::kInclinacionEstandar - 13.0f * CCamara::kGrado, CCamara::kDistanciaEstandar - 5.0f},
    {CCamara::kInclinacionEstandar, CCamara::kDistanciaEstandar},
    {CCamara::kInclinacionEstandar + 20.0f * CCamara::kGrado, CCamara::kDistanciaEstandar + 2.0f},
};
constexpr int kNumNiveles = 3;

bool Iguales(const TVector3& a, const TVector3& b) {
    return std::fabs(a.x - b.x) <= CCamara::kTolerancia &&
           std::fabs(a.y - b.y) <= CCamara::kTolerancia &&
           std::fabs(a.z - b.z) <= CCamara::kTolerancia;
}

TVector3 Mezclar(const TVector3& a, const TVector3& b, float t) {
    return a.Sumar(b.Restar(a).Escalar(t));
}

// A blend of two tick values that never passes the second; entre tells a value still between.
float MezclarValor(float anterior, float actual, float t, bool* entre) {
    // Gives back the new value itself, free of rounding, once the blend is complete. The flag is
    // only ever raised here, so several calls can share it.
    if (anterior == actual || t >= 1.0f) {
        return actual;
    }
    const float v = anterior + t * (actual - anterior);
    *entre = *entre || v != actual;
    return v;
}

// The angle's blend goes the short way round; a half turn shows the new angle at once.
float MezclarAngulo(float anterior, float actual, float t, bool* entre) {
    float d = actual - anterior;
    // Wrapped to a half turn either way: from 3.0 to -3.0 the difference of -6 becomes about 0.28,
    // and the view crosses pi instead of swinging back through 0.
    NormalizarAnguloPi(&d);
    if (d == 0.0f || std::fabs(d - 3.14159265f) < CCamara::kTolerancia || t >= 1.0f) {
        return actual;
    }
    const float v = anterior + t * d;
    *entre = *entre || v != actual;
    return v;
}

float Acotar(float v, float bajo, float alto) {
    return v < bajo ? bajo : (v > alto ? alto : v);
}

float Acotar01(float t) {
    return Acotar(t, 0.0f, 1.0f);
}

// One coordinate of a scrolled look-at point on an axis of length largo, whose view reaches
// menos and mas past it: kept where the view stays on the map (on a map narrower than the view,
// between the two places where either side reaches the edge), a range widened to the coordinate
// before the scroll, so that a view already past the edge is not pulled back with a jump but
// only goes no further.
float AcotarVista(float valor, float antes, float largo, float menos, float mas) {
    // On a length of 100 with reaches of 10 and 15 the range is 10 to 85; on a length of 20 with
    // reaches of 15 and 10 the limits swap and it is 10 to 15. In the first case a view that was
    // at 5 may go to 7, but a scroll to 3 leaves it at 5.
    const float bajo = std::fmin(menos, largo - mas);
    const float alto = std::fmax(menos, largo - mas);
    return Acotar(valor, std::fmin(bajo, antes), std::fmax(alto, antes));
}

}  // namespace

CCamara::~CCamara() {
    End();
}

int32_t CCamara::Init() {
    destinoMovimiento = TVector3{};
    velocidadMovimiento = 0.0f;
    movimiento = CAMARA_QUIETA;
    vistaCambiada = false;
    alturaPendiente = true;
    mapa = nullptr;
    handleFin = -1;
    modoJuego = true;
    enteSeguido = TEnteSeguido{};
    // A progress of 1 means finished, so the camera starts with no zoom under way.
    progresoZoom = progresoZoomAnterior = progresoExtra = progresoExtraAnterior = 1.0f;
    angulo = anguloAnterior = anguloFrame =
        CrearVector3(kInclinacionEstandar, kGiroEstandar, 0.0f);
    ojo = puntoMiraFrame = puntoMira = puntoMiraAnterior = kPuntoInicial;
    distanciaExtra = 0.0f;
    ReiniciarZoom();
    OrientarDesplazamiento();
    velocidadBajada = kBajadaInicial;
    direccionVagar = TVector2D{};
    cuentaVagar = 0;
    ordenes.clear();
    rutas.clear();
    colocaciones.clear();
    rutas.reserve(32);
    colocaciones.reserve(32);
    const TVector3 eye = CalcularPosicion(puntoMira, angulo.x, angulo.y, angulo.z, distancia);
    return CVista::Init(kCampoVision, kCerca, kLejos, kAspectoInicial,
                        Rotacion(angulo.x, angulo.y, angulo.z), eye, -1.0f, 1.0f, 1.0f, -1.0f,
                        false);
}

void CCamara::End() {
    // The destructor calls End as well, so a second call has to do nothing.
    if (!EstaInicializada()) {
        return;
    }
    VaciarOrdenes();
    rutas.clear();
    colocaciones.clear();
    enteSeguido = TEnteSeguido{};
    CVista::End();
}

// The three distances, the zoom step and both zoom pitches at the standard level.
void CCamara::ReiniciarZoom() {
    // Start and target become equal, so the blend gives the standard view whatever the zoom
    // progress is.
    distanciaZoom = distanciaZoomInicio = distancia = kDistanciaEstandar;
    pasoZoom = kPasoZoomInicial;
    inclinacionZoom = inclinacionZoomInicio = kInclinacionEstandar;
}

CMundo* CCamara::DarMundo() const {
    return mapa ? mapa->DarMundo() : nullptr;
}

bool CCamara::MapaCargado() const {
    return mapa && mapa->EstaInicializado();
}

// Rotations do not commute, so the order of the factors is part of the meaning of the three
// angles. The eye positions and looking directions worked out here all use this one composition
// and therefore agree with each other.
TCuaternion CCamara::Rotacion(float a, float b, float c) {
    TCuaternion rx, ry, rz, q;
    rx.RotacionX(a);
    ry.RotacionY(b);
    rz.RotacionZ(c);
    rx.Multiplicar(ry, &q);
    q.Multiplicar(rz, &q);
    return q;
}

TVector3 CCamara::CalcularPosicion(const TVector3& punto, float a, float b, float c,
                                   float distancia) {
    // Turns the backward axis by the view's angles and goes the given distance along it from the
    // point, so that looking forward from the result meets the point again.
    TVector3 atras;
    CrearVector3(0.0f, 0.0f, -1.0f).Rotar(Rotacion(a, b, c), &atras);
    return punto.Sumar(atras.Escalar(distancia));
}

// Uses the angles of the last frame built, which may lie between two ticks.
TVector3 CCamara::DarDireccion() const {
    TVector3 d;
    CrearVector3(0.0f, 0.0f, 1.0f).Rotar(Rotacion(anguloFrame.x, anguloFrame.y, anguloFrame.z),
                                          &d);
    return d;
}

TVector3 CCamara::DireccionEstandar() const {
    TVector3 d;
    CrearVector3(0.0f, 0.0f, 1.0f).Rotar(Rotacion(kInclinacionEstandar, kGiroEstandar, 0.0f),
                                          &d);
    return d;
}

// Without a visual scenery to ask, the ground is the plane y = 0, as picking takes it.
bool CCamara::IntersectarTerreno(const TVector3& pos, const TVector3& dir,
                                 TVector3* punto) const {
    // A level ray never reaches the plane, and dividing by its height change would blow up.
    if (std::fabs(dir.y) < kTolerancia) {
        return false;
    }
    // Steps along the ray to height 0: from a height of 10 with dir.y at -0.5 it takes 20. A
    // negative count means that the plane lies behind, as when looking up from above it; the
    // output is then left untouched.
    const float s = -pos.y / dir.y;
    if (s < 0.0f) {
        return false;
    }
    *punto = pos.Sumar(dir.Escalar(s));
    return true;
}

TVector3 CCamara::PuntoMiradoEnTerreno(const TVector3& pos, float a, float b, float c) const {
    // In game mode the position is already the point looked at and needs no ray.
    if (modoJuego) {
        return pos;
    }
    TVector3 dir;
    CrearVector3(0.0f, 0.0f, 1.0f).Rotar(Rotacion(a, b, c), &dir);
    TVector3 punto;
    return IntersectarTerreno(pos, dir, &punto) ? punto : TVector3{};
}

// Takes the standard direction whatever the camera's own angles are, and gives the origin when
// that ray misses the ground.
TVector3 CCamara::PuntoMiradoDesde(const TVector3& pos) const {
    TVector3 punto;
    return IntersectarTerreno(pos, DireccionEstandar(), &punto) ? punto : TVector3{};
}

// The mean ground height of a 5 x 5 sample grid half a cell apart around the point.
float CCamara::DarAlturaSuelo(const TVector2D& punto) const {
    const CMundo* mundo = DarMundo();
    if (!mundo || !MapaCargado()) {
        return 0.0f;
    }
    const CAlturasTerreno& alturas = mundo->DarAlturasTerreno();
    float suma = 0.0f;
    int cuenta = 0;
    for (int i = -2; i <= 2; i++) {
        for (int j = -2; j <= 2; j++) {
            const float x = punto.x + 0.5f * float(i);
            const float z = punto.z + 0.5f * float(j);
            // Truncated toward zero inside the map; NaN and far points are not.
            if (x > -1.0f && z > -1.0f && x < float(mapa->DarAncho()) &&
                z < float(mapa->DarAlto())) {
                suma += alturas.DarAltura(x, z);
                cuenta++;
            }
        }
    }
    // Near an edge only the samples on the map enter the mean. When none does, the height at the
    // rounded point is used instead.
    const float altura = cuenta > 0 ? suma / float(cuenta)
                                    : alturas.DarAltura(std::round(punto.x), std::round(punto.z));
    // The cap keeps high ground from lifting the look-at point above kAlturaMaximaMira.
    return altura >= kAlturaMaximaMira ? kAlturaMaximaMira : altura;
}

// The ground the standard view sees from the free eye. A flight that ends looking past the map's
// edge, or at no ground, would leave the player before an empty frame: the game camera then
// starts over the local army instead, when there is one.
TVector3 CCamara::SueloAlVolver(const TVector3& ojoLibre) const {
    TVector3 suelo;
    const bool hallado = IntersectarTerreno(ojoLibre, DireccionEstandar(), &suelo);
    // Without a loaded map there are no edges to test, so the ground found is taken as it is.
    if (hallado && (!MapaCargado() || DentroDelMapa(suelo))) {
        return suelo;
    }
    if (const std::optional<TVector3> ejercito = PuntoEjercitoLocal()) {
        return *ejercito;
    }
    // With no army to show, ground beyond the edge is still preferred to the origin.
    return hallado ? suelo : TVector3{};
}

// Reads the map directly, so the caller must have checked that there is one. The far edges are
// outside: on a map 100 wide, 99.9 is in and 100 is not.
bool CCamara::DentroDelMapa(const TVector3& punto) const {
    return punto.x >= 0.0f && punto.z >= 0.0f && punto.x < float(mapa->DarAncho()) &&
           punto.z < float(mapa->DarAlto());
}

// The local side's first hero, else its first troop with soldiers.
std::optional<TVector3> CCamara::PuntoEjercitoLocal() const {
    CMundo* mundo = DarMundo();
    CCivilizacion* local = mundo ? mundo->DarCivilizacionLocal() : nullptr;
    if (!local) {
        return std::nullopt;
    }
    for (auto* nodo = local->DarEspecialesConNombre().DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Heroes are listed by id; one that no longer leads to a troop is passed over.
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nodo->elemento);
        if (const CTropa* heroe = ente ? ente->ComoTropa() : nullptr) {
            return heroe->DarPosicion3D();
        }
    }
    for (auto* nodo = local->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->DarUnidades().DarCabeza()) {
            return nodo->elemento->DarPosicion3D();
        }
    }
    return std::nullopt;
}

// --- positioning ---

void CCamara::PonerModoJuego(bool juego) {
    // Asking for the current mode must change nothing: the conversions below would otherwise be
    // applied to a point already converted.
    if (juego == modoJuego) {
        return;
    }
    if (juego) {
        angulo = anguloAnterior = CrearVector3(kInclinacionEstandar, kGiroEstandar, 0.0f);
        progresoZoom = progresoZoomAnterior = 1.0f;
        // The extra distance starts from nothing and comes in over about ten ticks.
        progresoExtra = progresoExtraAnterior = 0.0f;
        ReiniciarZoom();
        // puntoMira still holds the free eye here and becomes the ground point seen from it; the
        // branch below goes the other way, from the point to an eye behind it.
        puntoMira = SueloAlVolver(puntoMira);
    } else {
        puntoMira = CalcularPosicion(puntoMira, anguloAnterior.x, anguloAnterior.y,
                                     anguloAnterior.z, distancia);
    }
    // The old value meant something else, an eye or a ground point, so a blend between the two
    // would sweep the view across the map.
    puntoMiraAnterior = puntoMira;
    modoJuego = juego;
    Cambiar();
}

void CCamara::MirarPunto(const TVector2D& punto, bool suave, bool restablecer) {
    puntoMira = CrearVector3(punto.x, DarAlturaSuelo(punto), punto.z);
    if (restablecer) {
        angulo = CrearVector3(kInclinacionEstandar, kGiroEstandar, 0.0f);
        progresoZoom = progresoZoomAnterior = 1.0f;
        ReiniciarZoom();
    }
    // In free mode the member is the eye, so it is set back from the point to look at it.
    if (!modoJuego) {
        puntoMira = CalcularPosicion(puntoMira, angulo.x, angulo.y, angulo.z, distancia);
    }
    // A smooth move leaves the previous values alone, and the frames up to the next tick blend
    // from them.
    if (!suave) {
        puntoMiraAnterior = puntoMira;
        anguloAnterior = angulo;
    }
    Cambiar();
}

void CCamara::MirarLibrePosOrientacion(const TVector3& pos, float a, float b, float c) {
    // Must come first: changing mode rewrites puntoMira and the angles, which are then replaced by
    // those asked for.
    PonerModoJuego(false);
    puntoMira = puntoMiraAnterior = pos;
    angulo = anguloAnterior = CrearVector3(a, b, c);
    ReiniciarZoom();
    Cambiar();
}

void CCamara::MirarLibrePosDireccion(const TVector3& pos, const TVector3& dir) {
    // Yaw is measured from +z towards +x, so (1, 0, 0) gives a quarter turn. Pitch is positive
    // looking down: (0, -1, 1) gives 45 degrees.
    const float giro = std::atan2(dir.x, dir.z);
    const float inclinacion = -std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
    MirarLibrePosOrientacion(pos, inclinacion, giro, angulo.z);
}

void CCamara::MirarLibrePosPunto(const TVector3& pos, const TVector3& objetivo) {
    MirarLibrePosDireccion(pos, objetivo.Restar(pos).Normalizado(kTolerancia));
}

void CCamara::MoverAPunto(const TVector2D& punto, float velocidad) {
    movimiento = CAMARA_MOVIENDO;
    destinoMovimiento = CrearVector3(punto.x, 0.0f, punto.z);
    // The length of one tick's step; TickMover does the moving.
    velocidadMovimiento = velocidad;
    Cambiar();
}

void CCamara::CambiarNivelZoom(bool alejar) {
    // A zoom under way has to finish first, because its start values belong to the level it came
    // from.
    if (progresoZoom != 1.0f) {
        return;
    }
    int actual = -1;
    for (int i = 0; i < kNumNiveles; i++) {
        if (std::fabs(inclinacionZoom - kNiveles[i].inclinacion) < kToleranciaZoom) {
            actual = i;
        }
    }
    // From the middle level, 1, zooming out gives 2; once more would give 3, which is refused. A
    // pitch that matches no level refuses both ways.
    const int nuevo = actual < 0 ? -1 : actual + (alejar ? 1 : -1);
    if (nuevo < 0 || nuevo >= kNumNiveles) {
        return;
    }
    inclinacionZoomInicio = inclinacionZoom;
    distanciaZoomInicio = distanciaZoom;
    inclinacionZoom = kNiveles[nuevo].inclinacion;
    distanciaZoom = kNiveles[nuevo].distancia;
    progresoZoom = 0.0f;
    // The last zoom left the step at 0, and with that Tick would never advance the new one.
    if (pasoZoom == 0.0f) {
        pasoZoom = kPasoZoomInicial;
    }
    Cambiar();
}

// Keeps the look-at point on the loaded map: x and z, or z alone. The look-at point alone on
// the map would still let the view show the black beyond the edge over most of the screen, so a
// scroll of the game camera also keeps the middle of each edge of the drawn view on the map.
void CCamara::Ajustar(bool fijar, bool soloZ, const TVector3* antes) {
    if (MapaCargado()) {
        const float ancho = float(mapa->DarAncho());
        const float alto = float(mapa->DarAlto());
        // Elevar passes no earlier point and so gets only the plain clamp to the map below.
        if (antes != nullptr && modoJuego) {
            puntoMira.x = AcotarVista(puntoMira.x, antes->x, ancho, alcanceVista.xMenos,
                                      alcanceVista.xMas);
            puntoMira.z = AcotarVista(puntoMira.z, antes->z, alto, alcanceVista.zMenos,
                                      alcanceVista.zMas);
        }
        if (!soloZ) {
            puntoMira.x = Acotar(puntoMira.x, 0.0f, ancho);
        }
        puntoMira.z = Acotar(puntoMira.z, 0.0f, alto);
    }
    // Fixing the point also moves the previous one, so the scroll shows at once and is not
    // blended.
    if (fijar) {
        puntoMiraAnterior = puntoMira;
    }
    // A scroll by hand ends a flight, a follow or the wandering.
    movimiento = CAMARA_QUIETA;
    Cambiar();
}

// Forward is where the view looks along the ground, right is the screen's right: R(0, yaw, 0)
// applied to (0, 0, 1) and to (1, 0, 0). They follow the yaw, so a scroll key moves the view
// towards its own side of the screen whatever turned the camera.
void CCamara::OrientarDesplazamiento() {
    // At yaw 0 forward is (0, 0, 1) and right is (1, 0, 0); a quarter turn makes them (1, 0, 0)
    // and (0, 0, -1).
    const float c = std::cos(angulo.y);
    const float s = std::sin(angulo.y);
    adelante = CrearVector3(s, 0.0f, c);
    derecha = CrearVector3(c, 0.0f, -s);
}

void CCamara::AvanzarAdelante(float d, bool fijar) {
    OrientarDesplazamiento();
    // Has to be taken before the move: Ajustar widens its range to this point.
    const TVector3 antes = puntoMira;
    puntoMira = puntoMira.Sumar(adelante.Escalar(d));
    Ajustar(fijar, false, &antes);
}

void CCamara::AvanzarLado(float d, bool fijar) {
    OrientarDesplazamiento();
    const TVector3 antes = puntoMira;
    puntoMira = puntoMira.Sumar(derecha.Escalar(d));
    Ajustar(fijar, false, &antes);
}

void CCamara::Elevar(float d, bool fijar) {
    puntoMira.y += d;
    Ajustar(fijar, true, nullptr);
}

void CCamara::DesplazarEnPantalla(const TVector3& direccion, float d) {
    TVector3 mundo;
    direccion.TransformarDireccion(DarVistaInversa(), &mundo);
    // Flattened and brought to length 1 again before scaling, so the camera's tilt does not
    // shorten the step. Only the size of d counts; the way comes from the direction.
    mundo.y = 0.0f;
    puntoMira = puntoMira.Sumar(mundo.Normalizado(kTolerancia).Escalar(std::fabs(d)));
    movimiento = CAMARA_QUIETA;
    Cambiar();
}

void CCamara::PonerVagar(bool vagar) {
    // At zero, the first wandering tick already turns the direction drawn below.
    cuentaVagar = 0;
    if (!vagar) {
        direccionVagar = TVector2D{};
        movimiento = CAMARA_QUIETA;
        return;
    }
    movimiento = CAMARA_VAGANDO;
    if (MapaCargado()) {
        puntoMira.x = 0.5f * float(mapa->DarAncho());
        puntoMira.z = 0.5f * float(mapa->DarAlto());
    }
    // Maps a draw of 0 to -1 and the greatest one to 1. The numbers come from the presentation's
    // generator, so the wandering takes none from the game's own.
    const float x = 2.0f * float(AleatorioPresentacion()) / float(kMaxAleatorioPresentacion) - 1.0f;
    const float z = 2.0f * float(AleatorioPresentacion()) / float(kMaxAleatorioPresentacion) - 1.0f;
    const TVector3 d = CrearVector3(x, 0.0f, z).Normalizado(kTolerancia).Escalar(kVelocidadVagar);
    direccionVagar = CrearVector2D(d.x, d.z);
    Cambiar();
}

// --- following ---

CTropa* CCamara::TropaVisible(int32_t id) const {
    CMundo* mundo = DarMundo();
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
    if (!tropa) {
        return nullptr;
    }
    const CCivilizacion* local = mundo->DarCivilizacionLocal();
    const IModoJuego* modo = mundo->DarModoJuego();
    const uint32_t todo = DEPURACION_ACTIVA | DEPURACION_TERRENO_DESCUBIERTO;
    // Every troop can be seen when there is no local side or when both debug bits are set; one bit
    // alone is not enough, hence the comparison with the whole mask.
    if (!local || (modo && (modo->DarFlagsDepuracion() & todo) == todo) ||
        tropa->EsVisiblePara(local->DarJugador())) {
        return tropa;
    }
    return nullptr;
}

std::optional<TVector3> CCamara::PuntoTropa(const CTropa* tropa) const {
    // A flying troop is followed through its first unit: the point is where the standard view
    // through that unit meets the ground, which keeps the unit itself in the middle of the screen.
    // Without units there is no point.
    if (!tropa->EsVoladora()) {
        return tropa->DarPosicion3D();
    }
    const auto* primera = tropa->DarUnidades().DarCabeza();
    if (!primera) {
        return std::nullopt;
    }
    return PuntoMiradoDesde(primera->elemento->DarPosicion3D());
}

void CCamara::EngancharATropa(int32_t tipo, int32_t id) {
    enteSeguido.id = id;
    enteSeguido.tipo = tipo;
    // The entity is remembered whatever its kind, but only kind 1 is followed.
    if (tipo != 1) {
        return;
    }
    const CTropa* tropa = TropaVisible(id);
    if (!tropa) {
        movimiento = CAMARA_QUIETA;
        return;
    }
    // Without a point the view stays where it is, and the next tick stops following if there is
    // still none.
    if (const std::optional<TVector3> punto = PuntoTropa(tropa)) {
        puntoMira = *punto;
    }
    puntoMiraAnterior = puntoMira;
    movimiento = CAMARA_SIGUIENDO;
    Cambiar();
}

// --- tick ---

void CCamara::Tick() {
    // Tested before the copies below make both sets equal. After the last tick of a movement the
    // frames may not have reached its end, and this flag makes them build that final view.
    if (!vistaCambiada) {
        vistaCambiada = !Iguales(puntoMira, puntoMiraAnterior) || angulo.x != anguloAnterior.x ||
                        angulo.y != anguloAnterior.y || angulo.z != anguloAnterior.z ||
                        progresoZoom != progresoZoomAnterior;
    }
    puntoMiraAnterior = puntoMira;
    anguloAnterior = angulo;
    progresoZoomAnterior = progresoZoom;
    progresoExtraAnterior = progresoExtra;
    switch (movimiento) {
    case CAMARA_MOVIENDO: TickMover(); break;
    case CAMARA_SIGUIENDO: TickSeguir(); break;
    case CAMARA_VAGANDO: Vagar(); break;
    default: break;
    }
    if (modoJuego && pasoZoom != 0.0f) {
        AvanzarZoom();
    }
    if (progresoExtra < 1.0f) {
        progresoExtra = std::fmin(progresoExtra + kPasoExtra, 1.0f);
    }
    // Comes after the movement, so that the height is that of the ground under the new point.
    SeguirSuelo();
}

void CCamara::TickMover() {
    const TVector3 paso = destinoMovimiento.Restar(puntoMira)
                              .Normalizado(kTolerancia)
                              .Escalar(velocidadMovimiento);
    const TVector3 siguiente = puntoMira.Sumar(paso);
    const float antes = destinoMovimiento.Restar(puntoMira).ModuloCuadrado();
    const float despues = destinoMovimiento.Restar(siguiente).ModuloCuadrado();
    // A step that would not come nearer lands on the target instead: 0.3 short of it with a speed
    // of 1, the step would end 0.7 past. A speed of 0 brings no approach either, so it goes there
    // at once.
    puntoMira = despues >= antes ? destinoMovimiento : siguiente;
    if (Iguales(puntoMira, destinoMovimiento)) {
        movimiento = CAMARA_QUIETA;
    }
    Cambiar();
}

void CCamara::TickSeguir() {
    if (enteSeguido.tipo != 1) {
        return;
    }
    const CTropa* tropa = TropaVisible(enteSeguido.id);
    const std::optional<TVector3> punto = tropa ? PuntoTropa(tropa) : std::nullopt;
    // Following ends when the troop is gone, can no longer be seen or gives no point; the view
    // stays where it last was.
    if (!punto) {
        movimiento = CAMARA_QUIETA;
        return;
    }
    puntoMira = *punto;
    Cambiar();
}

void CCamara::Vagar() {
    if (cuentaVagar <= 0) {
        // Each turn is between 0 and 45 degrees, and comes after kTicksVagar ticks without
        // touching an edge.
        const float giro = float(AleatorioPresentacion()) * 45.0f * kGrado /
                           float(kMaxAleatorioPresentacion);
        const TVector2D girada = direccionVagar.Rotar(giro);
        const TVector3 d = CrearVector3(girada.x, 0.0f, girada.z)
                               .Normalizado(kTolerancia)
                               .Escalar(kVelocidadVagar);
        direccionVagar = CrearVector2D(d.x, d.z);
        cuentaVagar = kTicksVagar;
    }
    cuentaVagar--;
    puntoMira.x += direccionVagar.x;
    puntoMira.z += direccionVagar.z;
    // Without a map both sizes are 0 and each point counts as outside, so the direction flips
    // every tick and the camera stays about where it is.
    const float ancho = MapaCargado() ? float(mapa->DarAncho()) : 0.0f;
    const float alto = MapaCargado() ? float(mapa->DarAlto()) : 0.0f;
    if (!(puntoMira.x > 0.0f && puntoMira.x < ancho)) {
        direccionVagar.x = -direccionVagar.x;
        // Starting the count again keeps the next random turn from following right after the
        // bounce.
        cuentaVagar = kTicksVagar;
    }
    if (!(puntoMira.z > 0.0f && puntoMira.z < alto)) {
        direccionVagar.z = -direccionVagar.z;
        cuentaVagar = kTicksVagar;
    }
    Cambiar();
}

void CCamara::AvanzarZoom() {
    // From a step of 0.04 the progress runs 0.04, 0.12, 0.24, 0.40, 0.60, 0.84 and then 1, so a
    // zoom takes seven ticks.
    progresoZoom = Acotar01(progresoZoom + pasoZoom);
    pasoZoom = std::fmin(pasoZoom + kPasoZoomInicial, kPasoZoomMaximo);
    if (progresoZoom == 1.0f) {
        // A step of 0 keeps Tick from calling again, and start values equal to the targets make
        // the level reached the start of the next zoom.
        pasoZoom = 0.0f;
        inclinacionZoomInicio = inclinacionZoom;
        distanciaZoomInicio = distanciaZoom;
    }
}

// The look-at height rises at once over higher ground and sinks ever faster over lower ground;
// over a bridge it keeps its height.
void CCamara::SeguirSuelo() {
    const CMundo* mundo = DarMundo();
    // While a troop is followed the height comes from its position, and in free mode puntoMira is
    // the eye, so neither may be pulled to the ground.
    if (movimiento == CAMARA_SIGUIENDO || !alturaPendiente || !modoJuego || !MapaCargado() ||
        !mundo || !mundo->EstaCargado()) {
        return;
    }
    const bool dentro = puntoMira.x >= 0.0f && puntoMira.z >= 0.0f &&
                        puntoMira.x < float(mapa->DarAncho()) &&
                        puntoMira.z < float(mapa->DarAlto());
    if (dentro &&
        (mapa->DarCasilla(int(puntoMira.x), int(puntoMira.z)).palabra[0] & FLAG_PUENTE) != 0) {
        // The height stays pending, so it is looked at again once the point has left the bridge.
        return;
    }
    const float h = DarAlturaSuelo(CrearVector2D(puntoMira.x, puntoMira.z));
    // To sink 0.25 the point goes down 0.1, then 0.105, then the 0.045 left, and the tick after
    // that ends the search. During a zoom the height is taken at once instead.
    if (h < puntoMira.y && progresoZoom == 1.0f) {
        puntoMira.y -= std::fmin(puntoMira.y - h, velocidadBajada);
        velocidadBajada += kAceleracionBajada;
        return;
    }
    puntoMira.y = h;
    velocidadBajada = kBajadaInicial;
    alturaPendiente = false;
}

// --- frame ---

void CCamara::Actualizar(float t) {
    t = Acotar01(t);
    puntoMiraFrame = Mezclar(puntoMiraAnterior, puntoMira, t);
    bool entre = false;
    TVector3 angulos;
    angulos.x = MezclarAngulo(anguloAnterior.x, angulo.x, t, &entre);
    angulos.y = MezclarAngulo(anguloAnterior.y, angulo.y, t, &entre);
    angulos.z = MezclarAngulo(anguloAnterior.z, angulo.z, t, &entre);
    const float z = MezclarValor(progresoZoomAnterior, progresoZoom, t, &entre);
    const float w = MezclarValor(progresoExtraAnterior, progresoExtra, t, &entre);
    // With the point, angles and progress unchanged and no change waiting, the view already built
    // still holds.
    if (Iguales(puntoMiraFrame, puntoMiraAnterior) && !entre && !vistaCambiada) {
        return;
    }
    anguloFrame = angulos;
    float distanciaFrame = distancia;
    if (modoJuego) {
        // In game mode the pitch comes from the zoom and replaces the blended one. Halfway from
        // the standard level to the far one it is 10 degrees steeper and the distance is 1
        // greater, before the extra distance is added.
        anguloFrame.x = inclinacionZoomInicio + (inclinacionZoom - inclinacionZoomInicio) * z;
        distanciaFrame =
            distanciaZoomInicio + (distanciaZoom - distanciaZoomInicio) * z + w * distanciaExtra;
    }
    ConstruirVista(anguloFrame, distanciaFrame);
}

void CCamara::ConstruirVista(const TVector3& angulos, float distanciaFrame) {
    const TCuaternion orientacion = Rotacion(angulos.x, angulos.y, angulos.z);
    ojo = modoJuego ? CalcularPosicion(puntoMiraFrame, angulos.x, angulos.y, angulos.z,
                                       distanciaFrame)
                    : puntoMiraFrame;
    PonerOrientacionPosicion(orientacion, ojo);
    // The change counts as shown only now that the view has been built.
    vistaCambiada = false;
}

// Saved games store a name in at most kLongitudMaximaTexto characters: a longer one would make
// every save of the mission fail, so it is cut here.
void CCamara::AnyadirRuta(TRutaCamara* ruta) {
    // A shorter name is not altered, since its own end comes first. The record is written to
    // directly, so the pointer must not be null.
    ruta->nombre[kLongitudMaximaTexto] = '\0';
    rutas.emplace_back(ruta);
}

void CCamara::AnyadirColocacion(TColocacionCamara* colocacion) {
    // Cut in the same way as a path's name.
    colocacion->nombre[kLongitudMaximaTexto] = '\0';
    colocaciones.emplace_back(colocacion);
}
