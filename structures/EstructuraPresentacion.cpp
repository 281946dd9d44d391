// The structure as it is drawn: the geometry of its damage stage and its animations on the
// logical model (which the simulation reads) and on the drawn model with its remembered copy, the
// shadow painted into the terrain's colour map, fire, hit and smoke effects, the interface's
// registration and the projection on screen. What depends on the local player changes nothing
// the simulation reads.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Texto.h"
#include "defs/DefModelo.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "structures/SombraSuelo.h"
#include "world/IEscenarioVisual.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IObjetoGraficoConMemoria.h"
#include "world/ITerrenoVisual.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kCarpetaModelos = ".\\OBJ\\";
constexpr const char* kModeloVacio = "VACIO";
constexpr int32_t kEfectoImpacto = 9;
constexpr int32_t kEfectoHumo = 4;
constexpr float kAlturaEfectoImpacto = 0.5f;
// Upper limit of points ProyectarContorno writes, so the caller's array needs room for this many.
constexpr int kMaxPuntosContorno = 30;
constexpr float kRadianesPorGrado = 0.017453292f;
constexpr float kGradosPorRadian = 57.29578f;

}  // namespace

// --- services ---

IObjetoGraficoConMemoria* CEstructura::DarObjetoGrafico() const {
    // The drawn model is looked up by its id on each call instead of being kept. The answer is
    // null without a world, a scene or a model, and callers have to test it.
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    return escenario && idModelo != -1 ? escenario->BuscarObjetoConMemoria(idModelo) : nullptr;
}

ITerrenoVisual* CEstructura::DarTerrenoVisual() const {
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    return escenario ? escenario->DarTerreno() : nullptr;
}

IGestorEfectos* CEstructura::DarGestorEfectos() const {
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    return escenario ? escenario->DarGestorEfectos() : nullptr;
}

// --- model set-up ---

TCuaternion CEstructura::OrientacionDeModelo() const {
    TCuaternion orientacion;
    // The drawn model turns the opposite way to the structure's angle, hence the sign.
    orientacion.RotacionY(-DarAngulo());
    return orientacion;
}

// Picks the file in this order: the first normal geometry, the definition's representation, the
// empty model. The last argument decides the smoothing just when there is no visual definition;
// with one, its flag rules. Without cargarModelo no file is passed and the structure gets the
// empty model.
void CEstructura::CrearModelo(bool cargarModelo, bool suaveSiSinVisual) {
    const bool conVisual = defVisual && defVisual->normal.DarNumElementos() > 0;
    const char* fichero = conVisual ? defVisual->normal[0]->objeto
                                    : (definicion ? definicion->representacion : kModeloVacio);
    const bool suave = defVisual ? (defVisual->flags & FLAG_SMOOTH_NIEBLA) != 0 : suaveSiSinVisual;
    (void)CargarModelo(cargarModelo ? fichero : nullptr, suave);
}

// Sets the logical model first, which needs no scene, then replaces the drawn one. Returns false
// when a scene exists and the requested file gave no model, or none was requested; the empty model
// is then created in its place. Without a scene there is nothing to draw and the answer is true.
bool CEstructura::CargarModelo(const char* fichero, bool suave) {
    const TDefModelo* logico = fichero ? BuscarDefModelo(fichero) : nullptr;
    modelo.Init(logico ? logico : BuscarDefModelo(kModeloVacio));
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    if (escenario && idModelo != -1) {
        // The old drawn model is released before its id is overwritten, since the id is what is
        // used to find it.
        escenario->LiberarObjetoConMemoria(idModelo);
    }
    idModelo = -1;
    if (!escenario) {
        return true;
    }
    if (fichero) {
        idModelo = escenario->CrearObjetoConMemoria(kCarpetaModelos, fichero, suave);
    }
    const bool cargado = idModelo >= 0;
    if (!cargado) {
        idModelo = escenario->CrearObjetoConMemoria(kCarpetaModelos, kModeloVacio, suave);
    }
    return cargado;
}

void CEstructura::PrepararModelo() {
    animacion[0] = '\0';
    const bool conVisual = defVisual && defVisual->normal.DarNumElementos() > 0;
    const TDefModelo* logico = modelo.DarModelo();
    // The starting geometry is the first normal one, or else the logical model's first object, or
    // else an empty name.
    const char* normal = conVisual ? defVisual->normal[0]->geometria
                         : logico && logico->DarNumObjetos() > 0 ? logico->objetos[0].nombre
                                                                 : "";
    CopiarTextoCortado(geometria, sizeof geometria, normal);
    modelo.PonerObjetoPorNombre(geometria);
    // Starts hidden on both sides, the flag and the drawn model, so that the first
    // RefrescarGrafico that shows it sees a change and paints the shadow.
    mostrado = 0;
    IObjetoGraficoConMemoria* grafico = DarObjetoGrafico();
    if (!grafico) {
        return;
    }
    grafico->PonerVarianteTextura(varianteTextura);
    grafico->PonerVisible(false);
    grafico->PonerGeometria(geometria);
    grafico->PonerTransformacion(OrientacionDeModelo(), colocacion);
    grafico->Sincronizar();
    if (!definicion || definicion->idSombra == -1) {
        // No shadow given is none, not the graphic object's default blob at its middle.
        grafico->PonerTipoSombra(-1);
    } else {
        grafico->PonerTipoSombra(definicion->idSombra);
        grafico->PonerTamanoSombra(definicion->anchoSombra, definicion->altoSombra);
        grafico->PonerDesplazamientoSombra(definicion->desplSombra[0] + offsetVisual[0],
                                           definicion->desplSombra[2] + offsetVisual[1]);
    }
    grafico->PonerResaltado(false);
}

// --- geometry ---

const TGeometriaVisual* CEstructura::BuscarModeloVisual(const char* nombre) const {
    if (!defVisual || !nombre) {
        return nullptr;
    }
    // Geometry names are compared here without regard to case, while PonerGeometria and
    // ActualizarModelo compare them exactly.
    auto igual = [nombre](const TGeometriaVisual& g) {
        return CompararSinMayusculas(g.geometria, nombre) == 0;
    };
    // The first match wins, so the order matters if a name is repeated: normal, broken and
    // destroyed come before construction, destruction and impacts. The pointer returned belongs to
    // the visual definition.
    for (const CVectorGeometrias* lista : {&defVisual->normal}) {
        for (int i = 0; i < lista->DarNumElementos(); i++) {
            if (igual(*(*lista)[i])) return (*lista)[i];
        }
    }
    if (igual(defVisual->roto)) return &defVisual->roto;
    if (igual(defVisual->destruido)) return &defVisual->destruido;
    for (const CVectorGeometrias* lista :
         {&defVisual->construccion, &defVisual->destruccion, &defVisual->impactos}) {
        for (int i = 0; i < lista->DarNumElementos(); i++) {
            if (igual(*(*lista)[i])) return (*lista)[i];
        }
    }
    return nullptr;
}

// The logical model changes for everyone. The drawn one changes if the local player sees the
// structure, so otherwise it keeps the look last given to it until RefrescarAspecto brings it up
// to date.
void CEstructura::AplicarGeometria() {
    modelo.PonerObjetoPorNombre(geometria);
    if (!VistaPorLocal()) {
        return;
    }
    if (IObjetoGraficoConMemoria* grafico = DarObjetoGrafico()) {
        grafico->PonerGeometria(geometria);
        grafico->PonerVarianteTextura(varianteTextura);
    }
}

void CEstructura::PonerGeometria(const char* nombre) {
    if (!nombre || std::strcmp(nombre, geometria) == 0) {
        return;
    }
    CopiarTextoCortado(geometria, sizeof geometria, nombre);
    AplicarGeometria();
}

// Splits the life into one more band than there are destruction geometries. With a maximum of 100
// and 3 geometries, a life of 76 gives 24 * 4 / 100 = 0, 75 gives 1, 50 gives 2 and 25 gives 3. A
// life of 0 gives 4, held to 3.
int32_t CEstructura::DarEtapaDanyo() const {
    const int32_t maximo = definicion ? definicion->vida : 0;
    const int64_t etapas = defVisual ? defVisual->destruccion.DarNumElementos() : 0;
    // A maximum of 0 or less would divide by it: such a structure shows no stage.
    if (maximo <= 0) {
        return 0;
    }
    // Widened to 64 bits before the product so that a large maximum does not overflow. A life
    // above the maximum makes it negative, and the clamp turns that into stage 0.
    const int64_t etapa = (static_cast<int64_t>(maximo) - vida) * (etapas + 1) / maximo;
    return static_cast<int32_t>(std::clamp<int64_t>(etapa, 0, etapas));
}

// Moves the geometry to the one its life calls for. The steps after the comparison run when the
// geometry really changes, so repeated calls at the same stage do not stop anything, empty the
// places or launch effects again. While an animation runs, the geometry is left alone.
void CEstructura::ActualizarModelo(bool conEfecto) {
    if (!defVisual || animando || EsAndamio()) {
        return;
    }
    const TGeometriaVisual* destino = nullptr;
    const int32_t etapa = DarEtapaDanyo();
    // Life 0 goes to the broken geometry directly; by its stage alone it would show the last
    // destruction one.
    if (vida == 0) {
        destino = &defVisual->roto;
    } else if (etapa == 0) {
        destino = defVisual->normal.DarNumElementos() > 0 ? defVisual->normal[0] : nullptr;
    } else {
        // Stage 1 is the first entry. DarEtapaDanyo does not go above the number of entries, so
        // the index stays within the array.
        destino = defVisual->destruccion[etapa - 1];
    }
    if (!destino || std::strcmp(destino->geometria, geometria) == 0) {
        return;
    }
    CopiarTextoCortado(geometria, sizeof geometria, destino->geometria);
    AplicarGeometria();
    // The old shadow goes first, because PintarSombra does nothing while one is painted. If the
    // new geometry brings no shadow, the old one stays on the ground.
    if (VistaPorLocal() && destino->sombra.EsValida() && destino->sombra.DarFilas() > 0) {
        BorrarSombra();
        PintarSombra(destino->sombra);
    }
    PararAnimacion();
    if (ocupacion) {
        // Done whoever is looking: the places depend on the geometry, not on what is drawn.
        ocupacion->VaciarPlazas();
    }
    if (conEfecto && vida > 0) {
        CrearEfectoImpacto();
        if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(DarEmisor())) {
            emisor->RecibirGolpe();
        }
    }
}

// Goes to the broken geometry without the checks of ActualizarModelo, so a running animation does
// not hold it back. The logical model and the clocks change before the test for the local player;
// smoke, sound and the drawn model come after it.
void CEstructura::MostrarRuinas() {
    if (!defVisual) {
        return;
    }
    CopiarTextoCortado(geometria, sizeof geometria, defVisual->roto.geometria);
    modelo.PonerObjetoPorNombre(geometria);
    PararAnimacion();
    if (!VistaPorLocal()) {
        return;
    }
    // CrearEfectoHumo makes no visibility test of its own, so it has to stay below the one above.
    CrearEfectoHumo();
    if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(DarEmisor())) {
        emisor->Morir();
    }
    AplicarGeometria();
}

// --- animations ---

void CEstructura::IniciarAnimacion(const char* nombre, bool haciaAtras) {
    if (!nombre) {
        PararAnimacion();
        return;
    }
    CopiarTextoCortado(animacion, sizeof animacion, nombre);
    const int32_t indice = modelo.DarIndiceAnimacion(animacion);
    // The length comes from the logical model, so it does not depend on whether anything is drawn.
    duracionAnimacion = modelo.DarNumFrames(indice);
    velocidadAnimacion = haciaAtras ? -1.0f : 1.0f;
    modelo.PonerAnimacion(indice, haciaAtras ? duracionAnimacion : 0, false, velocidadAnimacion);
    // Both clocks count up from 0 even for a backwards animation; the direction lives in the sign
    // of the speed.
    relojAnimacion = relojMostrado = 0;
    animando = 1;
    if (VistaPorLocal()) {
        AplicarAnimacion(DarObjetoGrafico());
    }
}

void CEstructura::AplicarAnimacion(IObjetoGraficoConMemoria* grafico) const {
    if (!grafico) {
        return;
    }
    // An empty name is how PararAnimacion leaves it: no animation is running, and the drawn model
    // is told so with index -1.
    if (animacion[0] == '\0') {
        grafico->PonerAnimacion(-1, 0, 1.0f);
        return;
    }
    // A backwards animation runs from its end, so the shown time counts from there.
    const int32_t frame =
        velocidadAnimacion < 0.0f ? duracionAnimacion - relojMostrado - 1 : relojMostrado;
    // The index is looked up by name in the drawn model, not taken from the logical one. For a
    // length of 20 and a shown time of 5, the frame is 5 forwards and 20 - 5 - 1 = 14 backwards.
    grafico->PonerAnimacion(grafico->DarIndiceAnimacion(animacion), frame, velocidadAnimacion);
}

void CEstructura::PararAnimacion() {
    if (VistaPorLocal()) {
        if (IObjetoGraficoConMemoria* grafico = DarObjetoGrafico()) {
            grafico->PonerAnimacion(-1, 0, 1.0f);
        }
    }
    modelo.PonerAnimacion(-1, 0, false, 1.0f);
    relojAnimacion = relojMostrado = duracionAnimacion = 0;
    // With the name cleared, a later AplicarAnimacion also stops a drawn model that was out of
    // sight here.
    animacion[0] = '\0';
    animando = 0;
}

bool CEstructura::AnimacionAcabada() const {
    // With no animation running the answer is true, so whoever waits for the end does not hang on
    // one that was stopped.
    return !animando || relojAnimacion >= duracionAnimacion;
}

void CEstructura::ActualizarInterpolado(float a, float) {
    IObjetoGraficoConMemoria* grafico = DarObjetoGrafico();
    // The simulation moves relojAnimacion and this method brings the shown clock after it, for a
    // fraction a of the current step. If the step were 4, with the clock at 12, 8 already shown
    // and a at 0.5, then d = 12 - 4 + 2 - 8 = 2 and the shown clock goes to 10.
    if (animando && relojMostrado != relojAnimacion) {
        const int32_t d = TruncarCoordenada(
            static_cast<float>(relojAnimacion - kPasoAnimacionEstructura) +
            a * static_cast<float>(kPasoAnimacionEstructura) - static_cast<float>(relojMostrado));
        if (VistaPorLocal() && grafico) {
            grafico->AvanzarAnimacion(d);
        }
        // Advances even when the drawn model did not, and stops at the simulation's clock so that
        // the picture does not run ahead of it.
        relojMostrado = std::min(relojMostrado + d, relojAnimacion);
    }
    // May be called on each update: it launches nothing while an effect is still burning.
    if (fuego >= kFuegoVisibleEstructura && VistaPorLocal()) {
        (void)CrearEfectoFuego();
    }
    // The effect is kept alive out of sight and merely hidden or shown. DarEfectoFuego comes first
    // because it drops a handle whose effect has ended.
    if (IGestorEfectos* efectos = DarGestorEfectos(); efectos && DarEfectoFuego().id != 0) {
        efectos->MostrarEfecto(efectoFuego, VistaPorLocal());
    }
}

// --- shown, hidden, forgotten ---

bool CEstructura::DebeDibujarse() const {
    // Withdrawn structures are the ones in doubt. A scaffold is not drawn; one that leaves ruins
    // is drawn until it is marked hidden; one that leaves none is still drawn.
    if (PermaneceAlDestruir() || (estado & kEstadoEstructuraRetirada) == 0) {
        return true;
    }
    if (EsAndamio()) {
        return false;
    }
    const bool dejaRuinas = definicion && (definicion->flags & FLAG_DEJA_RUINAS) != 0;
    return !(dejaRuinas && (estado & kEstadoEstructuraOculta) != 0);
}

void CEstructura::RefrescarGrafico(bool ocultar) {
    // Hiding takes the shadow off the ground and tells the interface, but just on the change from
    // shown to hidden.
    if (ocultar && mostrado) {
        BorrarSombra();
        Olvidar();
    } else if (!ocultar && DebeDibujarse() && !mostrado) {
        // Undoes what Olvidar did: clears its flag and registers the structure with the interface
        // again.
        if ((presentacion & kPresentacionOlvidada) != 0) {
            presentacion &= ~kPresentacionOlvidada;
            IModoJuego* modo = DarMundo() ? DarMundo()->DarModoJuego() : nullptr;
            if (IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr) {
                interfaz->RegistrarEnte(DarHandle(), TIPO_EA, 1);
            }
        }
        // The shadow may already be painted, for example by ActualizarModelo, and is then left as
        // it is.
        if (!texelesSombra.EsValida()) {
            if (const CMatriz2D<uint8_t>* sombra = DarSombraGeometria()) {
                PintarSombra(*sombra);
            }
        }
    } else {
        // No change is due, so the request is replaced by the present state. Asked to show a
        // structure that should not be drawn, with mostrado at 0, ocultar becomes true and it
        // stays hidden.
        ocultar = !mostrado;
    }
    mostrado = ocultar ? 0 : 1;
    if (IObjetoGraficoConMemoria* grafico = DarObjetoGrafico()) {
        grafico->PonerVisible(!ocultar);
    }
}

// A structure without a drawn model counts as visible.
bool CEstructura::GraficoVisible() const { return idModelo == -1 || mostrado; }

void CEstructura::Olvidar() {
    // The flag makes the interface forget it once; RefrescarGrafico clears it when the structure
    // is shown again.
    if ((presentacion & kPresentacionOlvidada) != 0) {
        return;
    }
    IModoJuego* modo = DarMundo() ? DarMundo()->DarModoJuego() : nullptr;
    if (IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr) {
        interfaz->OlvidarEnte(DarHandle(), nullptr);
    }
    presentacion |= kPresentacionOlvidada;
    if (IObjetoGraficoConMemoria* grafico = DarObjetoGrafico()) {
        grafico->PonerResaltado(false);
    }
}

void CEstructura::PonerResaltada(bool resaltada) {
    // Kept in presentacion as well as on the drawn model because that field is saved, and
    // RestaurarGrafico takes the highlight from it.
    presentacion = resaltada ? presentacion | kPresentacionResaltada
                             : presentacion & ~kPresentacionResaltada;
    if (IObjetoGraficoConMemoria* grafico = DarObjetoGrafico()) {
        grafico->PonerResaltado(resaltada);
    }
}

void CEstructura::PonerOculta(bool oculta) {
    if (!oculta) {
        // Showing it again just clears the bit: the drawn model and the shadow wait for
        // RefrescarGrafico.
        estado &= ~kEstadoEstructuraOculta;
        return;
    }
    estado |= kEstadoEstructuraOculta;
    // The bit above changes for everyone, the picture just for a local player who sees the
    // structure.
    if (VistaPorLocal()) {
        BorrarSombra();
        mostrado = 0;
        if (IObjetoGraficoConMemoria* grafico = DarObjetoGrafico()) {
            grafico->PonerVisible(false);
        }
    }
}

// Brings the drawn model up to the live geometry, texture, animation and shadow, which
// AplicarGeometria and the animation methods leave behind while the structure is out of sight.
void CEstructura::RefrescarAspecto() {
    if (!DebeDibujarse()) {
        return;
    }
    modelo.PonerObjetoPorNombre(geometria);
    IObjetoGraficoConMemoria* grafico = DarObjetoGrafico();
    if (!grafico) {
        return;
    }
    grafico->PonerGeometria(geometria);
    grafico->PonerVarianteTextura(varianteTextura);
    AplicarAnimacion(grafico);
    CMundo* mundo = DarMundo();
    CEnte* andamio = mundo && idAndamioReemplazado != -1
                         ? mundo->DarTablaEntes().BuscarHandle(idAndamioReemplazado)
                         : nullptr;
    // The scaffold this structure replaced may still have its shadow on the same ground. Erasing
    // it puts back the colours it saved, which would wipe out the new shadow if it were done after
    // painting.
    if (CEstructura* anterior = andamio ? andamio->ComoEstructura() : nullptr) {
        anterior->BorrarSombra();
    }
    BorrarSombra();
    if (const CMatriz2D<uint8_t>* sombra = DarSombraGeometria()) {
        PintarSombra(*sombra);
    }
}

// --- the shadow in the terrain's colour map ---

const CMatriz2D<uint8_t>* CEstructura::DarSombraGeometria() const {
    // The present geometry's own shadow comes first and the definition's is the fallback. Null
    // means nothing to paint; the matrix returned belongs to the definitions.
    const TGeometriaVisual* entrada = BuscarModeloVisual(geometria);
    if (entrada && entrada->sombra.EsValida() && entrada->sombra.DarFilas() > 0) {
        return &entrada->sombra;
    }
    if (definicion && definicion->sombra.EsValida() && definicion->sombra.DarFilas() > 0) {
        return &definicion->sombra;
    }
    return nullptr;
}

// Visits the cells of a shadow grid with the terrain texel each one falls on. Painting and erasing
// share it so that both reach the same texels. It does not check the texel against the map's
// edges: visitar has to.
template <class F>
void CEstructura::RecorrerTexelesSombra(int filas, int columnas, bool alReves, F visitar) const {
    // The shadow turns by whole quarter turns only: the heading to the nearest 90 degrees.
    const int grados = TruncarCoordenada(DarAngulo() * kGradosPorRadian + 45.0f);
    // Integer division drops the remainder: a heading of 50 degrees arrives as 95 and gives 90,
    // one of 44 arrives as 89 and gives 0.
    const float s = static_cast<float>(grados / 90 * 90) * kRadianesPorGrado;
    const float coseno = std::cos(s);
    const float seno = std::sin(s);
    const int total = filas * columnas;
    for (int k = 0; k < total; k++) {
        const int celda = alReves ? total - 1 - k : k;
        const int b = celda / columnas;
        const int e = celda % columnas;
        // Cells are counted from the middle of the grid so that it turns about the structure's
        // position. A cell is half a world unit, and the factor 2 below goes back to texels. With
        // 4 columns, no turn and x at 10, column 3 gives u = 1 and (0.5 + 10) * 2 + 0.5 = 21.5,
        // texel 21.
        const auto u = static_cast<float>(e - columnas / 2);
        const auto v = static_cast<float>(b - filas / 2);
        const int columna =
            TruncarCoordenada((u * 0.5f * coseno - v * 0.5f * seno + colocacion.x) * 2.0f + 0.5f);
        const int fila =
            TruncarCoordenada((u * 0.5f * seno + v * 0.5f * coseno + colocacion.z) * 2.0f + 0.5f);
        visitar(b, e, columna, fila);
    }
}

void CEstructura::PintarSombra(const CMatriz2D<uint8_t>& rejilla) {
    ITerrenoVisual* terreno = DarTerrenoVisual();
    // A valid texelesSombra means a shadow is already painted. Painting over it would save
    // darkened colours as if they were the ground's, so it is refused until BorrarSombra frees the
    // array. Init comes last in the condition so that it does not run in that case.
    if (!terreno || texelesSombra.EsValida() ||
        texelesSombra.Init(rejilla.DarFilas(), rejilla.DarColumnas()) != 0) {
        return;
    }
    const int ancho = terreno->DarAnchoColor();
    const int alto = terreno->DarAltoColor();
    RecorrerTexelesSombra(rejilla.DarFilas(), rejilla.DarColumnas(), false,
                          [&](int b, int e, int columna, int fila) {
                              // Cells off the map are skipped and save no colour; BorrarSombra
                              // makes the same test, so it does not write those back.
                              if (columna < 0 || fila < 0 || columna >= ancho || fila >= alto) {
                                  return;
                              }
                              const uint32_t color = terreno->DarColor(columna, fila);
                              // The colour is saved before it is darkened, since erasing depends
                              // on it.
                              texelesSombra[b][e] = color;
                              terreno->PonerColor(columna, fila, OscurecerColor(color, rejilla[b][e]));
                          });
}

// Works out the texels again from the present angle and position, so it has to be called before
// either changes; otherwise the saved colours land elsewhere and the old shadow stays.
void CEstructura::BorrarSombra() {
    ITerrenoVisual* terreno = DarTerrenoVisual();
    if (terreno && texelesSombra.EsValida()) {
        const int ancho = terreno->DarAnchoColor();
        const int alto = terreno->DarAltoColor();
        // Last cell first: cells that share a texel give back the colour the first one saved.
        RecorrerTexelesSombra(texelesSombra.DarFilas(), texelesSombra.DarColumnas(), true,
                              [&](int b, int e, int columna, int fila) {
                                  if (columna >= 0 && fila >= 0 && columna < ancho &&
                                      fila < alto) {
                                      terreno->PonerColor(columna, fila, texelesSombra[b][e]);
                                  }
                              });
    }
    // Freed even without a terrain, which leaves the structure ready to be painted again.
    texelesSombra.Liberar();
}

// --- effects ---

const TManejadorEfecto& CEstructura::DarEfectoFuego() {
    IGestorEfectos* efectos = DarGestorEfectos();
    // The manager can end an effect by itself, so a stored handle is checked before it is used. Id
    // 0 stands for no fire, and so does a missing manager.
    if (efectoFuego.id != 0 && (!efectos || !efectos->BuscarEfecto(efectoFuego))) {
        efectoFuego = TManejadorEfecto{};
    }
    return efectoFuego;
}

bool CEstructura::CrearEfectoFuego() {
    return LanzarEfectoFuego(kEfectoFuegoConHumoNegro, kPrioridadEfectoCuerpo);
}

bool CEstructura::LanzarEfectoFuego(int32_t tipo, int32_t prioridad) {
    IGestorEfectos* efectos = DarGestorEfectos();
    // One fire at a time, and none on a structure without life. False also covers a launch that
    // gives no effect.
    if (vida <= 0 || !efectos || DarEfectoFuego().id != 0) {
        return false;
    }
    efectoFuego = efectos->LanzarEfectoPrioridad(tipo, DarPosicion3D(), 0, prioridad);
    if (efectoFuego.id == 0) {
        return false;
    }
    TParametrosEfecto parametros;
    parametros.valores[0] = DarRadio() * 0.5f;
    parametros.numero = 1;
    efectos->ConfigurarEfecto(efectoFuego, 0, parametros);
    efectos->ColocarEfecto(efectoFuego, DarPosicion3D());
    // Lit at intensity 0: it is PonerIntensidadFuego that raises it.
    efectos->PonerIntensidadEfecto(efectoFuego, 0.0f);
    return true;
}

void CEstructura::ApagarEfectoFuego() {
    IGestorEfectos* efectos = DarGestorEfectos();
    if (efectos && DarEfectoFuego().id != 0) {
        efectos->LiberarTrasActualizaciones(efectoFuego, 0);
    }
    // The handle is forgotten at once, so another fire can be launched without waiting for this
    // one to go.
    efectoFuego = TManejadorEfecto{};
}

void CEstructura::PonerIntensidadFuego(float intensidad) {
    if (!VistaPorLocal()) {
        return;
    }
    IGestorEfectos* efectos = DarGestorEfectos();
    if (efectos && DarEfectoFuego().id != 0) {
        efectos->PonerIntensidadEfecto(efectoFuego, intensidad);
    }
    // The sound follows the intensity even if no fire effect exists.
    if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(DarEmisor())) {
        emisor->Intensidad(intensidad);
    }
}

void CEstructura::CrearEfectoImpacto() {
    IGestorEfectos* efectos = DarGestorEfectos();
    if (!VistaPorLocal() || !efectos) {
        return;
    }
    TVector3 punto = DarPosicion3D();
    punto.y += kAlturaEfectoImpacto;
    const TManejadorEfecto efecto =
        efectos->LanzarEfectoPrioridad(kEfectoImpacto, punto, 0, kPrioridadEfectoCuerpo);
    // The handle is not stored, so the release is arranged here, after one update; nobody else
    // could do it later.
    if (efecto.id != 0) {
        efectos->LiberarTrasActualizaciones(efecto, 1);
    }
}

void CEstructura::CrearEfectoHumo() {
    IGestorEfectos* efectos = DarGestorEfectos();
    if (!efectos) {
        return;
    }
    const TManejadorEfecto efecto = efectos->LanzarEfectoPrioridad(
        kEfectoHumo, DarPosicion3D(), 0, kPrioridadEfectoCuerpo);
    if (efecto.id == 0) {
        return;
    }
    TParametrosEfecto parametros;
    // The smoke takes the full radius, where the fire takes half.
    parametros.valores[0] = DarRadio();
    parametros.numero = 1;
    efectos->ConfigurarEfecto(efecto, 0, parametros);
    efectos->LiberarTrasActualizaciones(efecto, 1);
}

// --- on screen ---

bool CEstructura::ProyectarContorno(IRenderContext* contexto, TPuntoPantalla* puntos,
                                    int32_t* numero) {
    (void)contornoPantalla.Init(0, kPasoVectorDinamico);  // an empty array takes no block
    *numero = 0;
    // Points of the outline past the thirtieth are left out.
    const int n = std::min(contorno.DarNumElementos(), kMaxPuntosContorno);
    // Without a render context the loop does not run, and the count stays at 0.
    for (int i = 0; contexto && i < n; i++) {
        TPuntoPantalla punto;
        // A point that cannot be projected is dropped and the rest close up, so the caller's array
        // has no gaps and matches contornoPantalla. The count can then be lower than the
        // outline's.
        if (contexto->ProyectarPunto(contorno[i], &punto) &&
            contornoPantalla.Insertar(punto, -1) == 0) {
            puntos[(*numero)++] = punto;
        }
    }
    // Fewer than three points enclose no area, so the outline is reported as not usable, though
    // the points found are still in the array.
    return *numero > 2;
}
