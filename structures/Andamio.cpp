/*
 * Runs a construction site from the placing of its scaffold to the finished structure or machine.
 * Each tick adds the builders' work to progreso, mirrors it as life, moves the model and the
 * bridge fire to the stage reached and, once the work is complete, asks the world for the finished
 * thing, lets the builders go and retires the site. Work and life share one scale, since the work
 * needed equals the target's maximum life, so damage undoes work. A successful Init leaves exactly
 * one target, a unit or a structure definition, and most of the site's figures come from it.
 */
#include "structures/Andamio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/Archivo.h"
#include "base/Texto.h"
#include "defs/DefUnidad.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "structures/TrabajoConstruccion.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IObjetoGraficoConMemoria.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Init appends this to the given name and DarNombreEstructura cuts the name at it, so both must
// keep using the same text.
constexpr const char* kSufijoAndamio = "_AND";
constexpr const char* kNombreSinNombre = "AND";
// Work per soldier and tick from *UDSCONSTRUCCION, given per second.
constexpr float kFraccionTick = 0.06666667f;
// With both debug switches a site builds a hundred times faster.
constexpr uint32_t kDepuracionConstruccionRapida = 0x200000;
constexpr float kMultiplicadorDepuracion = 100.0f;
// The fire effects: common fire with black smoke, and the fire spread over a bridge site.
constexpr int32_t kEfectoFuegoPuente = 16;
constexpr int32_t kPrioridadFuegoAndamio = 75;
// Added to both half sizes of a bridge when a troop asks for its approach point.
constexpr float kMargenPuente = 0.5f;
constexpr float kMargenApartar = 0.5f;
// Below this length a vector counts as having no direction, which keeps Normalizar from dividing
// by zero.
constexpr float kLongitudMinima = 1e-6f;

// The fire points of a bridge site at each construction stage, local (x, z).
struct TPuntoLocal {
    float x;
    float z;
};
constexpr TPuntoLocal kFuegoFase0[] = {{2.7f, 1.0f},  {2.7f, -1.0f}, {2.7f, 0.0f},
                                       {-2.7f, 1.0f}, {-2.7f, 0.0f}, {-2.7f, -1.0f}};
constexpr TPuntoLocal kFuegoFase2[] = {{2.7f, 1.2f},  {2.7f, -1.2f}, {2.7f, 0.0f},
                                       {-2.7f, 1.2f}, {-2.7f, 0.0f}, {-2.7f, -1.2f}};
// Each column is crossed with each row of the stage: 10 more points at stage 1, 20 more at stages
// 2 and 3.
constexpr float kFuegoColumnas[] = {1.7f, 0.7f, 0.0f, -0.7f, -1.7f};
constexpr float kFuegoFilasFase1[] = {1.6f, -1.6f};
constexpr float kFuegoFilasFase2[] = {1.6f, -1.6f, 0.6f, -0.6f};
constexpr int32_t kUltimaFaseConFuego = 3;

// Zero counts as negative, so the result is never 0 and a point on an axis is still pushed out to
// an edge.
float Signo(float valor) { return valor > 0.0f ? 1.0f : -1.0f; }

// The direction of d, zero when too short to have one.
TVector2D Normalizar(const TVector2D& d) {
    const float longitud = d.Modulo();
    return longitud < kLongitudMinima ? TVector2D{} : d.Escalar(1.0f / longitud);
}

// The table's points of the stage, in order; none from stage 4.
template <class F>
void RecorrerPuntosFuego(int32_t fase, F visitar) {
    // PonerPuntosFuego passes -1 for a site that is not burning, which visits no point.
    if (fase < 0 || fase > kUltimaFaseConFuego) {
        return;
    }
    for (const TPuntoLocal& p : fase < 2 ? kFuegoFase0 : kFuegoFase2) visitar(p.x, p.z);
    if (fase == 0) {
        return;
    }
    // With the 6 table points, stage 1 gives 16 in all and stages 2 and 3 give 26.
    const auto filas = fase == 1 ? std::begin(kFuegoFilasFase1) : std::begin(kFuegoFilasFase2);
    const auto fin = fase == 1 ? std::end(kFuegoFilasFase1) : std::end(kFuegoFilasFase2);
    for (auto fila = filas; fila != fin; ++fila) {
        for (float x : kFuegoColumnas) visitar(x, *fila);
    }
}

}  // namespace

CAndamio::CAndamio() {
    constructores.Init();
    puntosFuego.Init();
}

CAndamio::~CAndamio() { End(); }

// --- life ---

int CAndamio::Init(const TVector3& posicion, float angulo, const char* nombreObjetivo,
                   const char* nombre, CMundo* mundo, bool /*cargarModelo*/) {
    // A site made this way has no owner and aims at a structure. The model flag is ignored, as the
    // full Init creates the model itself.
    return Init(posicion, angulo, nombreObjetivo, nombre, mundo, nullptr, kObjetivoEstructura);
}

// The order of the steps counts: the scaffold's own definition comes first, then the target, which
// supplies the border squares, the outline and the look. An unknown target is refused only near
// the end, since the steps before accept a null one; End then undoes them and 1 is returned.
int CAndamio::Init(const TVector3& posicion, float angulo, const char* objetivo,
                   const char* nombre, CMundo* mundo, CCivilizacion* duenyo, int32_t tipo) {
    End();
    faseFuego = -1;
    fuegoPuente = TManejadorEfecto{};
    char nombreAndamio[kLongitudNombreEstructura];
    // A site named TORRE becomes TORRE_AND; without a name it is just AND.
    CopiarTextoCortado(nombreAndamio, sizeof nombreAndamio,
                       nombre && nombre[0] != '\0' ? std::string(nombre) + kSufijoAndamio
                                                   : std::string(kNombreSinNombre));
    const int resultado =
        IniciarComo(ANDAMIO, posicion, angulo, kDefinicionAndamio, nombreAndamio, mundo, false);
    if (resultado != 0) {
        End();
        return resultado;
    }
    PonerNombre(nombreAndamio);
    // Any type other than the machine one is looked up as a structure.
    esMaquina = tipo == kObjetivoMaquina ? 1 : 0;
    objetivoMaquina = esMaquina ? BuscarDefUnidad(objetivo) : nullptr;
    objetivoEstructura = esMaquina ? nullptr : BuscarDefEstructura(objetivo);
    // A machine has no squares of its own to mark, so its site keeps those of the scaffold's
    // definition.
    MarcarCasillasBorde(esMaquina || !objetivoEstructura ? DarDefEstructura()->casillas
                                                         : objetivoEstructura->casillas);
    CrearContornoObjetivo();
    PonerDefVisual(objetivoMaquina      ? BuscarDefVisual(objetivoMaquina->motor)
                   : objetivoEstructura ? BuscarDefVisual(objetivoEstructura->representacion)
                                        : nullptr);
    // A model the visual world refuses only leaves the site without its look.
    (void)CrearModelo();
    constructores.Init();
    // Tests whether the target is a bridge, so it has to follow the lookup of the target.
    CrearFuegoPuente();
    progreso = 0.0f;
    tipoObjetivo = tipo;
    idAsociada = idConstruida = -1;
    idDuenyo = duenyo ? duenyo->DarIndice() : -1;
    // A visual definition with no construction stages keeps the geometry as it is. With stages the
    // site starts at the first one, and with no visual definition the name is left empty.
    if (!DarDefVisual() || DarNumFases() > 0) {
        const char* primera = DarGeometriaPrimeraFase();
        PonerGeometria(primera ? primera : "");
    }
    // Forgotten by the interface until it is shown.
    PonerPresentacion(DarPresentacion() & ~kPresentacionOlvidada);
    Olvidar();
    // Past this check one target is set, and the lines below read it without testing.
    if (!objetivoMaquina && !objetivoEstructura) {
        End();
        return 1;
    }
    // A target of 500 life needs 500 points of work, so a site half built stands at 250 life.
    trabajoNecesario = static_cast<float>(DarVidaMaxima());
    factorConstruccion = objetivoMaquina ? objetivoMaquina->factorConstruccion
                                         : objetivoEstructura->factorConstruccion;
    CopiarTextoCortado(nombreObjetivo, sizeof nombreObjetivo,
                       objetivoMaquina ? objetivoMaquina->tipo : objetivoEstructura->nombre);
    // The base version leaves progreso at 0; the site's own PonerVida would set it to 1.
    CEstructura::PonerVida(1);
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        ActualizarVistaJugador(jugador);
    }
    // Starts the interval now, so idle troops are first moved away one full interval after the
    // placing.
    ultimoApartado = DarTicks();
    return 0;
}

void CAndamio::End() {
    if (!EstaInicializado()) {
        return;
    }
    BorrarFuegoPuente();
    // Points can outlive their effect: DarFuegoPuente forgets a dead handle but leaves the list,
    // and BorrarFuegoPuente then returns at once. This call frees them in that case.
    VaciarPuntosFuego();
    constructores.Init();
    objetivoMaquina = nullptr;
    objetivoEstructura = nullptr;
    CEstructura::End();
}

void CAndamio::CrearContornoObjetivo() {
    // A machine site keeps the outline it already had.
    if (!objetivoEstructura) {
        return;
    }
    CVectorDinamico<TVector3>& contorno = DarContornoPropio();
    (void)contorno.Init(kPasoVectorDinamico, kPasoVectorDinamico);
    const TVector3& colocacion = DarColocacion();
    // The height adds the scaffold definition's surface to the placement, while the points
    // themselves come from the target's definition.
    const float alto = colocacion.y + DarDefEstructura()->altoSuperficie;
    const CVectorDinamico<TPuntoSuperficie>& puntos = objetivoEstructura->puntosSuperficie;
    for (int i = 0; i < puntos.DarNumElementos(); i++) {
        const TVector2D girado = Girar(puntos[i].x, puntos[i].z);
        // When a point cannot be added the outline stays with those already in, and the squares
        // are still recalculated.
        if (contorno.Insertar(CrearVector3(colocacion.x + girado.x, alto + puntos[i].y,
                                           colocacion.z + girado.z),
                              -1) != 0) {
            break;
        }
    }
    RecalcularCasillas();
}

// --- the model ---

int CAndamio::CrearModelo() {
    // The model file is chosen by rising priority: the target's own name, then the object of the
    // first normal entry, then the object of the first construction stage if that is another file.
    const TDefVisual* visual = DarDefVisual();
    const char* fichero = objetivoMaquina      ? objetivoMaquina->motor
                          : objetivoEstructura ? objetivoEstructura->representacion
                                               : "";
    const TGeometriaVisual* primera =
        visual && visual->construccion.DarNumElementos() > 0 ? visual->construccion[0] : nullptr;
    if (visual && visual->normal.DarNumElementos() > 0) {
        fichero = visual->normal[0]->objeto;
    }
    const bool dePrimeraFase = primera && CompararSinMayusculas(primera->objeto, fichero) != 0;
    if (dePrimeraFase) {
        fichero = primera->objeto;
    }
    const bool cargado =
        CargarModelo(fichero, visual && (visual->flags & FLAG_SMOOTH_NIEBLA) != 0);
    // The first stage's geometry is passed only when its file was chosen. Placing runs even after
    // a failed load and returns by itself when there is no graphic object.
    ColocarModelo(dePrimeraFase ? primera->geometria : nullptr);
    return cargado ? 0 : 1;
}

void CAndamio::ColocarModelo(const char* geometriaInicial) {
    IObjetoGraficoConMemoria* grafico = DarObjetoGrafico();
    if (!grafico) {
        return;
    }
    TCuaternion orientacion;
    // The graphic object takes the opposite sign to the site's angle.
    orientacion.RotacionY(-DarAngulo());
    // The model is placed hidden, and nothing in this method shows it.
    grafico->PonerVisible(false);
    grafico->PonerTransformacion(orientacion, DarColocacion());
    const TDefVisual* visual = DarDefVisual();
    const float offset[2] = {visual ? visual->offset[0] : 0.0f, visual ? visual->offset[1] : 0.0f};
    if (objetivoEstructura && objetivoEstructura->idSombra != -1) {
        grafico->PonerTipoSombra(objetivoEstructura->idSombra);
        grafico->PonerTamanoSombra(objetivoEstructura->anchoSombra,
                                    objetivoEstructura->altoSombra);
        grafico->PonerDesplazamientoSombra(objetivoEstructura->desplSombra[0] + offset[0],
                                           objetivoEstructura->desplSombra[2] + offset[1]);
    } else if (objetivoMaquina) {
        // Unit shadow ids go up by one while structure ids pass unchanged, so the two must not be
        // handled alike.
        grafico->PonerTipoSombra(objetivoMaquina->idSombra + 1);
        grafico->PonerTamanoSombra(objetivoMaquina->anchoSombra, objetivoMaquina->altoSombra);
        grafico->PonerDesplazamientoSombra(offset[0], offset[1]);
    } else {
        // A target without a shadow leaves none, not the graphic object's default blob.
        grafico->PonerTipoSombra(-1);
    }
    grafico->PonerResaltado((DarPresentacion() & kPresentacionResaltada) != 0);
    if (geometriaInicial) {
        grafico->PonerGeometria(geometriaInicial);
    }
    grafico->Sincronizar();
}

// --- the tick ---

void CAndamio::Actualizar() {
    // A site already marked as retired neither builds nor moves troops; only the base tick still
    // runs for it.
    if ((DarEstado() & kEstadoEstructuraRetirada) == 0) {
        if (Construir()) {
            Completar();
        }
        ApartarTropas();
    }
    CEstructura::Actualizar();
}

// Adds one tick of work, troop by troop in list order, and tells whether the site is complete. Ten
// soldiers of 3 units per second give 10 * 3 / 15 = 2 points; if AjustarTrabajo leaves that as it
// is, a factorConstruccion of 100 adds 2 to progreso and one of 50 adds 1.
bool CAndamio::Construir() {
    const float multiplicador =
        DarMundo() && FlagDepuracion(DarMundo()->DarPalabraDepuracion(),
                                     kDepuracionConstruccionRapida)
            ? kMultiplicadorDepuracion
            : 1.0f;
    bool completo = false;
    // A site at 0 life gains no work, even with builders on the list.
    if (constructores.DarNumElementos() > 0 && DarVida() > 0) {
        const int32_t maximo = DarMaxConstruir();
        int64_t usados = 0;
        for (const TNodoLista<int32_t>* nodo = constructores.DarCabeza(); nodo && !completo;
             nodo = nodo->siguiente) {
            CTropa* tropa = TropaDe(nodo->elemento);
            const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
            if (!tipo) {
                continue;
            }
            // Special units belong to the troop but do not build.
            int64_t soldados = tropa->DarUnidades().DarNumElementos() - tropa->DarNumEspeciales();
            const int64_t total = usados + soldados * tipo->pcu;
            // Soldiers beyond the site's capacity add no work.
            if (total >= maximo) {
                // With a capacity of 20 and a pcu of 2, a first troop of 8 uses 16; a second of 5
                // would reach 26, so only (20 - 16) / 2 = 2 of it work. A third finds 26 used, and
                // the clamp turns its negative share into 0.
                soldados = tipo->pcu > 0 ? std::max<int64_t>((maximo - usados) / tipo->pcu, 0) : 0;
            }
            const float trabajo = DarTrabajoConstruccion()->AjustarTrabajo(
                tropa, static_cast<float>(soldados) * (tipo->udsConstruccion * kFraccionTick));
            progreso += trabajo * factorConstruccion * 0.01f * multiplicador;
            usados = total;
            completo = progreso >= trabajoNecesario;
        }
        // Tested again outside the loop, so that a site already at full progress completes even
        // when no id on the list leads to a troop.
        completo = progreso >= trabajoNecesario;
        // Life takes the whole part while progreso keeps the fraction, without which small amounts
        // of work would be lost each tick. The minimum of 1 matters because at 0 life building
        // stops.
        CEstructura::PonerVida(std::max(1, TruncarCoordenada(progreso)));
    }
    // Runs without builders too, since damage can take the site back a stage.
    ActualizarFase();
    return completo;
}

// Hands the site over to the finished thing. The obstacle goes before the world is asked to build,
// and the builders are let go only after that, so that the result already exists when their troops
// carry on.
void CAndamio::Completar() {
    if (VistaPorLocal()) {
        BorrarSombra();
    }
    esMaquina = 0;
    QuitarObstaculo();
    if (DarMundo()) {
        // Whatever the world makes of it, the site goes.
        (void)DarMundo()->CrearConstruccion(nombreObjetivo, this);
    }
    while (const TNodoLista<int32_t>* nodo = constructores.DarCabeza()) {
        // The troop is looked up before its node is removed, as the node cannot be read
        // afterwards. Taking the head anew each pass lets the list change while a troop reacts.
        CTropa* tropa = TropaDe(nodo->elemento);
        constructores.QuitarNodo(constructores.DarCabeza());
        if (tropa) {
            DarTrabajoConstruccion()->ContinuarConstruccion(tropa);
        }
    }
    // The base version keeps progreso at its full value. The site's own PonerVida would set it to
    // 0, and Retirar would then take a finished bridge for an unfinished one and leave it
    // standing.
    CEstructura::PonerVida(0);
    Retirar();
}

// Sends idle troops out of the target's surroundings, once per interval. A target without a bypass
// width clears nothing.
void CAndamio::ApartarTropas() {
    CMapaLogico* mapa = DarMapa();
    if (!mapa || DarTicks() - ultimoApartado < kTicksApartarTropas) {
        return;
    }
    ultimoApartado = DarTicks();
    const float ancho = DarAnchoRodeoObjetivo();
    if (ancho == 0.0f) {
        return;
    }
    const float radio = ancho + kMargenApartar;
    CListaEntes lista;
    mapa->BuscarTropasEnRadio(DarCentro(), &lista, radio);
    for (CIteradorLista<CEnte*> it(&lista); !it.Terminado(); it.Siguiente()) {
        CTropa* tropa = it.DarElemento()->ComoTropa();
        // Only idle troops make way: the scaffold's own builders stand still while they work.
        if (!tropa || !tropa->DarControl().EstaLibre()) {
            continue;
        }
        const TVector2D d = tropa->DarPosicion2D().Diferencia(DarCentro());
        // Only troops whose own position lies inside the circle are moved, whatever else the
        // search returned.
        if (d.Modulo() >= radio) {
            continue;
        }
        // Half the formation's depth is added so that its near side clears the circle too: a width
        // of 4 gives a radius of 4.5, and a troop 2 deep is sent to 5.5 from the centre.
        const float distancia = radio + tropa->DarFondoFormacion() * 0.5f;
        (void)tropa->Mover(DarCentro().Sumar(Normalizar(d).Escalar(distancia)), 0, -1);
    }
    lista.Init();
}

// --- stages ---

int32_t CAndamio::DarNumFases() const {
    const TDefVisual* visual = DarDefVisual();
    return visual ? visual->construccion.DarNumElementos() : 0;
}

int32_t CAndamio::DarFase() const {
    const int32_t fases = DarNumFases();
    // The work per stage is cut to a whole number: 500 points in 3 stages give 166, so progress
    // 400 is stage 2 and 498 already gives 3, one past the last. No stages, or less work than
    // stages, gives 0.
    const int32_t porFase =
        fases > 0 ? TruncarCoordenada(trabajoNecesario / static_cast<float>(fases)) : 0;
    return porFase > 0 ? TruncarCoordenada(progreso / static_cast<float>(porFase)) : 0;
}

const char* CAndamio::DarGeometriaPrimeraFase() const {
    return DarNumFases() > 0 ? DarDefVisual()->construccion[0]->geometria : nullptr;
}

void CAndamio::ActualizarFase() {
    const int32_t fase = DarFase();
    // The fire is updated before the returns below, which concern only the model.
    PonerPuntosFuego(fase);
    // A stage past the last one leaves the model at the geometry it already shows.
    if (fase < 0 || fase >= DarNumFases()) {
        return;
    }
    const TGeometriaVisual* etapa = DarDefVisual()->construccion[fase];
    // This runs every tick, so the geometry and shadow are touched only when the stage's name
    // changes.
    if (std::strcmp(etapa->geometria, DarGeometria()) == 0) {
        return;
    }
    PonerGeometria(etapa->geometria);
    // The shadow is repainted only while the local player sees the site; the geometry changes in
    // any case.
    const TGeometriaVisual* modelo =
        VistaPorLocal() ? BuscarModeloVisual(etapa->geometria) : nullptr;
    if (modelo) {
        BorrarSombra();
        PintarSombra(modelo->sombra);
    }
}

// --- builders ---

CTropa* CAndamio::TropaDe(int32_t id) const {
    // Builders are kept as ids, not pointers, so a troop that has gone comes back as null and each
    // caller has to test for it.
    CEnte* ente = DarMundo() ? DarMundo()->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

CEstructura* CAndamio::EstructuraDe(int32_t id) const {
    // An id of -1 means no structure, and an entity of another type is answered with null as well.
    CEnte* ente = DarMundo() && id != -1 ? DarMundo()->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente && ente->DarTipo() == TIPO_EA ? ente->ComoEstructura() : nullptr;
}

// Also lets the joining troop take over a site whose owner is neutral, as QuitarTropa leaves it
// when the last builder goes.
void CAndamio::AnyadirConstructorPorId(int32_t idTropa) {
    CTropa* tropa = TropaDe(idTropa);
    if (!tropa) {
        return;
    }
    AnyadirConstructor(tropa);
    const CCivilizacion* duenyo = DarCivilizacion();
    if ((!duenyo || duenyo->EsNeutral()) && tropa->DarCivilizacion()) {
        idDuenyo = tropa->DarCivilizacion()->DarIndice();
    }
}

void CAndamio::AnyadirConstructor(CTropa* tropa) {
    // Out of memory the troop does not join.
    (void)constructores.Anyadir(tropa->DarHandle());
    // Claims only a site with no owner at all; a neutral one has an index and keeps it here.
    if (idDuenyo == -1 && tropa->DarCivilizacion()) {
        idDuenyo = tropa->DarCivilizacion()->DarIndice();
    }
}

void CAndamio::QuitarTropa(int32_t idTropa) {
    constructores.QuitarNodo(constructores.Buscar(idTropa));
    // An unfinished site left by its last builder passes to the neutral civilization, or to no
    // owner if the world has none. A finished one keeps its owner.
    if (constructores.DarNumElementos() == 0 && progreso < trabajoNecesario) {
        const CCivilizacion* neutral = DarMundo() ? DarMundo()->DarCivilizacionNeutral() : nullptr;
        idDuenyo = neutral ? neutral->DarIndice() : -1;
    }
    // The troop is told once it is off the list, so whatever it does in answer finds the site
    // without it.
    if (CTropa* tropa = TropaDe(idTropa)) {
        DarTrabajoConstruccion()->DejarConstruccion(tropa);
    }
}

void CAndamio::LiberarConstructores() {
    while (constructores.DarCabeza()) {
        const int32_t id = constructores.DarCabeza()->elemento;
        const int antes = constructores.DarNumElementos();
        if (CTropa* tropa = TropaDe(id)) {
            DarTrabajoConstruccion()->AbortarConstruccion(tropa);
        }
        // Giving up takes the troop off the list; a stale id, or a troop that stayed, leaves
        // here so that the loop ends.
        if (constructores.DarNumElementos() == antes) {
            QuitarTropa(id);
        }
    }
}

// Gives the first builder on the list that still exists, skipping stale ids.
CTropa* CAndamio::DarTropaConstructora() const {
    for (const TNodoLista<int32_t>* nodo = constructores.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        if (CTropa* tropa = TropaDe(nodo->elemento)) {
            return tropa;
        }
    }
    return nullptr;
}

int CAndamio::DarNumeroConstructores() const {
    int numero = 0;
    for (const TNodoLista<int32_t>* nodo = constructores.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        if (const CTropa* tropa = TropaDe(nodo->elemento)) {
            // Units set aside do not count here, whereas Construir leaves out the special ones;
            // the two figures can differ.
            numero += tropa->DarUnidades().DarNumElementos() -
                      tropa->DarUnidadesApartadas().DarNumElementos();
        }
    }
    return numero;
}

int CAndamio::DarPuntosConstructores() const {
    int puntos = 0;
    for (const TNodoLista<int32_t>* nodo = constructores.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const CTropa* tropa = TropaDe(nodo->elemento);
        if (tropa && tropa->DarDefUnidad()) {
            puntos += (tropa->DarUnidades().DarNumElementos() -
                       tropa->DarUnidadesApartadas().DarNumElementos()) *
                      tropa->DarDefUnidad()->pcu;
        }
    }
    return puntos;
}

// The capacity is measured in pcu, not in soldiers: 20 gives work to ten soldiers of pcu 2.
int32_t CAndamio::DarMaxConstruir() const {
    return objetivoMaquina      ? objetivoMaquina->maxConstruir
           : objetivoEstructura ? objetivoEstructura->maxConstruir
                                : 0;
}

// Tells how many more soldiers of the type fit: with a capacity of 20, 14 taken and a pcu of 4, 6
// / 4 gives 1. An overfull site can give a negative number.
int CAndamio::DarHuecoConstructores(const TDefUnidad* tipo) const {
    // A type of no control points would divide by 0: none of it fits.
    return tipo && tipo->pcu > 0 ? (DarMaxConstruir() - DarPuntosConstructores()) / tipo->pcu : 0;
}

// --- what it builds ---

bool CAndamio::ConstruyePuente() const {
    return objetivoEstructura && objetivoEstructura->tipo == NombreInterno("PUENTE");
}

// Decides whether Retirar may remove the site, so progreso has to be right before that call.
bool CAndamio::EsAndamioPuenteSinAcabar() const {
    return ConstruyePuente() && progreso < trabajoNecesario;
}

void CAndamio::PonerEstructuraConstruida(int32_t id) {
    idConstruida = id;
    MarcarEnMapa();
}

// Player -1 asks for the real percentage; a player index gets the one stored when that player's
// view was last updated, which may be older.
int CAndamio::DarPorcentajeVisto(int jugador) const {
    if (jugador == -1) {
        return trabajoNecesario > 0.0f ? TruncarCoordenada(progreso * 100.0f / trabajoNecesario)
                                       : 0;
    }
    const TVistaEstructura* vista = DarVista(jugador);
    return vista ? vista->valorTipo : 0;
}

void CAndamio::DarNombreEstructura(char* salida, int tamano) const {
    const char* nombre = CEstructura::DarNombreEstructura();
    // TORRE_AND gives back TORRE, while the plain AND of an unnamed site lacks the underscore and
    // is returned whole.
    const char* sufijo = std::strstr(nombre, kSufijoAndamio);
    CopiarTextoCortado(salida, static_cast<size_t>(tamano),
                       std::string_view(nombre, sufijo ? static_cast<size_t>(sufijo - nombre)
                                                       : std::strlen(nombre)));
}

void CAndamio::Ocultar() {
    if (DarMapa()) {
        DarMapa()->QuitarAndamio(this);
    }
    if (IObjetoGraficoConMemoria* grafico = DarObjetoGrafico()) {
        grafico->PonerVisible(false);
    }
}

// --- the structure's answers ---

void CAndamio::DarExtension(TExtensionEnte* extension) const {
    // A structure with defences of its own lends them to its site; machines and structures without
    // them fall back on the scaffold's.
    if (!objetivoEstructura || !objetivoEstructura->defensas) {
        CEstructura::DarExtension(extension);
        return;
    }
    const TDanyo& d = *objetivoEstructura->defensas;
    *extension = TExtensionEnte{{d.melee, d.proyectil, d.incendio, d.golpe, d.edificio}};
}

CCivilizacion* CAndamio::DarCivilizacion() const {
    return DarMundo() && idDuenyo != -1 ? DarMundo()->BuscarCivilizacion(idDuenyo) : nullptr;
}

void CAndamio::PonerCivilizacion(CCivilizacion* civilizacion) {
    idDuenyo = civilizacion ? civilizacion->DarIndice() : -1;
}

// Life set through here counts as work done. Code that must keep progreso, such as Construir and
// Completar, calls the base version instead.
void CAndamio::PonerVida(int32_t nueva) {
    CEstructura::PonerVida(nueva);
    progreso = static_cast<float>(nueva);
}

// Init also takes this as the work needed, which is what ties life to progress.
int32_t CAndamio::DarVidaMaxima() const {
    return objetivoMaquina      ? objetivoMaquina->vida
           : objetivoEstructura ? objetivoEstructura->vida
                                : 0;
}

bool CAndamio::RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) {
    if (ConstruyePuente()) {
        // A bridge site keeps at least 1 life: at 30 life a hit of 50 becomes 29, and at 1 life it
        // becomes 0.
        danyo = std::max(0, std::min(danyo, DarVida() - 1));
    }
    const bool destruido = CEstructura::RecibirDanyo(danyo, tipoDanyo, punto);
    // The capped damage comes off the work too, so the builders have to do that part again.
    progreso = std::max(0.0f, progreso - static_cast<float>(danyo));
    if (ConstruyePuente() && DarVida() == 1) {
        ApagarFuego(kFuegoTopeEstructura);
    }
    return destruido;
}

// The first builder's civilization decides, not the owner's, and a site without builders is
// hostile to nobody.
bool CAndamio::EsHostilPara(const CCivilizacion* civilizacion) const {
    if (constructores.DarNumElementos() == 0) {
        return false;
    }
    const CTropa* primera = TropaDe(constructores.DarCabeza()->elemento);
    return civilizacion != (primera ? primera->DarCivilizacion() : nullptr);
}

// A bridge site stops burning at 1 life, the floor that RecibirDanyo keeps for it.
bool CAndamio::PuedeArder() const { return DarVida() > (ConstruyePuente() ? 1 : 0); }

// The same floor as for burning, but applied to the life this player has seen rather than the real
// one.
bool CAndamio::EsAtacablePara(int jugador) const {
    return DarVidaVista(jugador) > (ConstruyePuente() ? 1 : 0);
}

// Has three outcomes: a site that is not an unfinished bridge is retired as usual, an unfinished
// bridge not yet marked as retired is left alone, and one already marked goes back to its first
// stage.
void CAndamio::Retirar() {
    if (!EsAndamioPuenteSinAcabar()) {
        PonerPresentacion(DarPresentacion() & ~kPresentacionOlvidada);
        CEstructura::Retirar();
        return;
    }
    if ((DarEstado() & kEstadoEstructuraRetirada) == 0) {
        return;
    }
    // A bridge site knocked down starts over.
    LiberarConstructores();
    // Clearing the retired mark lets Actualizar build here again.
    PonerEstado(DarEstado() & ~(kEstadoEstructuraOlvidada | kEstadoEstructuraRetirada));
    // The site's own version is meant here: it also puts progreso at 1, so the earlier work is
    // lost.
    PonerVida(1);
    ApagarFuego(kFuegoTopeEstructura);
    IniciarAnimacion(nullptr, false);
    const char* primera = DarGeometriaPrimeraFase();
    PonerGeometria(primera ? primera : "");
}

void CAndamio::ActualizarVistaJugador(int jugador) {
    CEstructura::ActualizarVistaJugador(jugador);
    if (TVistaEstructura* vista = DarVistaPropia(jugador)) {
        // The view's valorTipo holds the building percentage for a site, and DarPorcentajeVisto
        // reads it back from there.
        vista->valorTipo = DarPorcentajeVisto(-1);
    }
}

void CAndamio::QuitarDelMapa() {
    if (DarMapa()) {
        DarMapa()->QuitarAndamio(this);
    }
}

// --- the approach point ---

float CAndamio::DarAnchoRodeoObjetivo() const {
    return objetivoMaquina      ? objetivoMaquina->anchoRodeo
           : objetivoEstructura ? objetivoEstructura->anchoRodeo
                                : 0.0f;
}

// Gives half the target's size along its own axes. A structure uses its adjustment axes, or the
// bypass width on an axis where that is 0; the margin applies to structures only. Callers take a
// zero half to mean there is no box and use a circle.
TVector2D CAndamio::DarMitadesObjetivo(float margen) const {
    if (objetivoEstructura) {
        const TDefEstructura& d = *objetivoEstructura;
        return CrearVector2D((d.ejeAjusteX != 0.0f ? d.ejeAjusteX : d.anchoRodeoX) + margen,
                             (d.ejeAjusteY != 0.0f ? d.ejeAjusteY : d.anchoRodeoY) + margen);
    }
    if (objetivoMaquina) {
        return CrearVector2D(objetivoMaquina->radioRodeoX, objetivoMaquina->radioRodeoY);
    }
    const TDefEstructura* propia = DarDefEstructura();
    return propia ? CrearVector2D(propia->ejeAjusteX, propia->ejeAjusteY) : TVector2D{};
}

// Answers where the asker should stand. Single soldiers get a point on the edge of the target,
// troops at a bridge site go through DarPosicionPuente, and everyone else gets the base answer.
void CAndamio::DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const {
    const bool soldado = quienPregunta && quienPregunta->DarTipo() == TIPO_UNIDAD;
    const bool tropaEnPuente =
        quienPregunta && quienPregunta->DarTipo() == TIPO_TROPA && ConstruyePuente();
    if (!punto || (!soldado && !tropaEnPuente)) {
        CEstructura::DarPosicion(quienPregunta, punto, idMuralla);
        return;
    }
    if (idMuralla) {
        *idMuralla = -1;
    }
    if (tropaEnPuente) {
        DarPosicionPuente(quienPregunta, punto);
        return;
    }
    const TVector2D mitad = DarMitadesObjetivo(0.0f);
    const TVector2D d = quienPregunta->DarPosicion2D().Diferencia(DarCentro());
    // Without a box the point lies on a circle round the centre, on the soldier's side.
    if (mitad.x == 0.0f) {
        const float radio = DarDefEstructura() ? DarDefEstructura()->anchoRodeo : 0.0f;
        *punto = DarCentro().Sumar(Normalizar(d).Escalar(radio));
        return;
    }
    // Turned into the site's own axes, where the box is upright and its edges can be compared one
    // by one.
    TVector2D local = d.Rotar(-DarAngulo());
    // The axis with the smaller gap to its edge is moved. With halves 4 and 2 and a soldier at (3,
    // 0.5), the gaps are 1 and 1.5, so x goes to 4 and the point is (4, 0.5).
    if (mitad.z - std::fabs(local.z) > mitad.x - std::fabs(local.x)) {
        local.x = Signo(local.x) * mitad.x;
    } else {
        local.z = Signo(local.z) * mitad.z;
    }
    *punto = DarCentro().Sumar(local.Rotar(DarAngulo()));
}

void CAndamio::DarPosicionPuente(const CEnte* tropa, TVector2D* punto) const {
    const TVector2D haciaCentro = DarCentro().Diferencia(tropa->DarPosicion2D());
    const TVector2D mitad = DarMitadesObjetivo(objetivoEstructura ? kMargenPuente : 0.0f);
    if (mitad.x == 0.0f || mitad.z == 0.0f) {
        const float radio = DarDefEstructura() ? DarDefEstructura()->anchoRodeo : 0.0f;
        *punto = DarCentro().Sumar(Normalizar(haciaCentro).Escalar(radio));
        return;
    }
    TVector2D o = haciaCentro.Rotar(-DarAngulo());
    // An offset outside the box snaps to the middle of a side: with halves 5 and 2, (12, 1)
    // becomes (5, 0) and (3, 6) becomes (0, 2). x goes first and clears z, so both never apply; an
    // offset inside stays as it is.
    if (o.x > mitad.x || o.x < -mitad.x) {
        o = CrearVector2D(Signo(o.x) * mitad.x, 0.0f);
    }
    if (o.z > mitad.z || o.z < -mitad.z) {
        o = CrearVector2D(0.0f, Signo(o.z) * mitad.z);
    }
    *punto = DarCentro().Sumar(o.Rotar(DarAngulo()));
}

// --- fire ---

bool CAndamio::CrearEfectoFuego() {
    // A bridge site burns with its own spread fire.
    return !ConstruyePuente() && CEstructura::CrearEfectoFuego();
}

// One effect serves the whole bridge site. It is launched at intensity 0, so nothing shows until
// PonerIntensidadFuego raises it, and a second call while it lives does nothing.
void CAndamio::CrearFuegoPuente() {
    IGestorEfectos* efectos = DarGestorEfectos();
    if (!ConstruyePuente() || !efectos || DarFuegoPuente().id != 0) {
        return;
    }
    fuegoPuente = efectos->LanzarEfectoPrioridad(kEfectoFuegoPuente, DarPosicion3D(), 0,
                                                 kPrioridadFuegoAndamio);
    if (fuegoPuente.id != 0) {
        efectos->RegistrarManejador(fuegoPuente);
        efectos->PonerIntensidadEfecto(fuegoPuente, 0.0f);
    }
}

// The effect can end in its manager while the handle is still held, so the handle is checked on
// each call and cleared when dead. Ask through here before using fuegoPuente.
const TManejadorEfecto& CAndamio::DarFuegoPuente() {
    IGestorEfectos* efectos = DarGestorEfectos();
    if (fuegoPuente.id != 0 && (!efectos || !efectos->BuscarEfecto(fuegoPuente))) {
        fuegoPuente = TManejadorEfecto{};
    }
    return fuegoPuente;
}

void CAndamio::VaciarPuntosFuego() {
    IGestorEfectos* efectos = fuegoPuente.id != 0 ? DarGestorEfectos() : nullptr;
    while (const TNodoLista<TPuntoEfecto*>* nodo = puntosFuego.DarCabeza()) {
        TPuntoEfecto* punto = nodo->elemento;
        puntosFuego.QuitarNodo(puntosFuego.DarCabeza());
        // The manager was given this pointer, so it has to drop the point before the delete. With
        // no handle left there is nobody to tell.
        if (efectos) {
            efectos->QuitarPuntoEfecto(fuegoPuente.id, punto);
        }
        delete punto;
    }
}

// Rebuilds the fire points for a stage. It is called every tick, and faseFuego makes it return at
// once while the stage is unchanged.
void CAndamio::PonerPuntosFuego(int32_t fase) {
    if (!EstaIncendiada()) {
        fase = -1;
    }
    IGestorEfectos* efectos = DarGestorEfectos();
    if (!efectos || DarFuegoPuente().id == 0 || fase == faseFuego) {
        return;
    }
    VaciarPuntosFuego();
    const TVector3& posicion = DarPosicion3D();
    RecorrerPuntosFuego(fase, [&](float x, float z) {
        auto* punto = new (std::nothrow) TPuntoEfecto;
        if (!punto) {
            return;
        }
        const TVector2D girado = Girar(x, z);
        punto->posicion = CrearVector3(posicion.x + girado.x, posicion.y, posicion.z + girado.z);
        // New points start dark and take the fire's strength at the next PonerIntensidadFuego.
        punto->intensidad = 0.0f;
        // The list owns the point, so one it refuses is freed before the manager ever gets its
        // address.
        if (!puntosFuego.Anyadir(punto)) {
            delete punto;
            return;
        }
        efectos->AnyadirPuntoEfecto(fuegoPuente.id, punto);
    });
    // Recorded even if some points could not be made, so they are not tried again each tick.
    faseFuego = fase;
}

void CAndamio::BorrarFuegoPuente() {
    if (fuegoPuente.id == 0) {
        return;
    }
    // The points go while the handle is still set, because removing them from the manager needs
    // its id.
    VaciarPuntosFuego();
    faseFuego = -1;
    if (IGestorEfectos* efectos = DarGestorEfectos()) {
        efectos->LiberarTrasActualizaciones(fuegoPuente, 0);
    }
    fuegoPuente = TManejadorEfecto{};
}

void CAndamio::PonerIntensidadFuego(float intensidad) {
    CEstructura::PonerIntensidadFuego(intensidad);
    IGestorEfectos* efectos = DarGestorEfectos();
    // The bridge fire follows the intensity only while the local player sees the site; the base
    // fire has been set already.
    if (!VistaPorLocal() || !efectos || DarFuegoPuente().id == 0) {
        return;
    }
    efectos->PonerIntensidadEfecto(fuegoPuente, intensidad);
    for (const TNodoLista<TPuntoEfecto*>* nodo = puntosFuego.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        nodo->elemento->intensidad = intensidad;
    }
}

// --- save ---

int CAndamio::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEstructura::Serializar(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = PasarCampos(archivo, contexto);
    }
    // The fire's handle is not among the saved fields, so after a load the effect is made anew for
    // the target just read.
    if (resultado == 0 && !archivo->Escribiendo()) {
        BorrarFuegoPuente();
        CrearFuegoPuente();
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CAndamio::PasarCampos(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    // Reading and writing share this sequence, so the order of the fields is the save format:
    // moving one would make existing saves unreadable. After the first failure the remaining
    // fields are skipped.
    SerializarRefDefUnidad(archivo, contexto, &resultado, &objetivoMaquina);
    SerializarRefDefEstructura(archivo, contexto, &resultado, &objetivoEstructura);
    for (int32_t* campo : {&idAsociada, &idConstruida, &tipoObjetivo, &esMaquina, &idDuenyo}) {
        if (resultado == 0 && archivo->SerializarEntero32(campo) != 0) resultado = 1;
    }
    SerializarFinitosSiOk(archivo, &resultado, {&trabajoNecesario, &progreso, &factorConstruccion});
    if (resultado == 0 && archivo->SerializarEntero32(&ultimoApartado) != 0) resultado = 1;
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0 && archivo->SerializarTexto(nombreObjetivo, sizeof nombreObjetivo) != 0) {
        resultado = 1;
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado != 0) {
        return resultado;
    }
    int32_t cuenta = constructores.DarNumElementos();
    // A count that has been read is checked before it drives the loop below, at 4 bytes for each
    // id.
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, 4))) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // Loaded builders replace those on the list instead of joining them.
        constructores.Init();
    }
    const TNodoLista<int32_t>* nodo = constructores.DarCabeza();
    for (int32_t i = 0; i < cuenta; i++) {
        // When writing, cuenta is the list's own length, so nodo is not null here; when reading,
        // nodo goes unused.
        int32_t id = archivo->Escribiendo() ? nodo->elemento : -1;
        if (archivo->SerializarEntero32(&id) != 0 ||
            (!archivo->Escribiendo() && !constructores.Anyadir(id))) {
            return 1;
        }
        nodo = archivo->Escribiendo() ? nodo->siguiente : nullptr;
    }
    return 0;
}
