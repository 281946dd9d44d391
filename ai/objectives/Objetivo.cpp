/*
 * Runs the common life cycle of an AI objective: setup, the per-tick update, taking in and giving
 * up troops, asking for help, and saving. Troops and builders are kept as handles and looked up
 * again at each use, so a troop that dies turns into a failed lookup. Requests for reinforcement,
 * support or attack troops wait as owned needs until ConvertirNecesidades hands them on and
 * deletes them. Requests for trained troops go to the troop manager of the brain, for the part
 * that is still lacking. Init or a successful load must come first, since both set the brain, the
 * world and the active flag.
 */
#include "ai/objectives/Objetivo.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/ListaRegistros.h"
#include "ai/objectives/Necesidades.h"
#include "ai/objectives/ObjetivoRefuerzo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaTacticas.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/PeticionTropa.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/Tactica.h"
#include "base/Archivo.h"
#include "defs/DefUnidad.h"
#include "defs/TiposTropa.h"
#include "script/ValorScript.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Shared by all objectives. Init takes the current value and raises it, and CObjetivo::Serializar
// stores it along with the objective's own data.
int32_t siguienteIdObjetivo = 0;

// Reinforcing and supporting objectives count within this distance of the point.
constexpr float kDistanciaRefuerzo2 = 100.0f;
constexpr char kErrorParametros[] = "Error en los parametros";

// Stays squared to spare a root, so it must be compared with a squared limit. Against
// kDistanciaRefuerzo2 the reach is 10 units: an offset of 6 and 8 gives 36 + 64 = 100, which both
// callers already treat as too far.
float Distancia2(float x1, float z1, float x2, float z2) {
    const float dx = x1 - x2;
    const float dz = z1 - z2;
    return dx * dx + dz * dz;
}

// A power sum that stays within 32 bits.
int32_t Saturar(int64_t suma) {
    return int32_t(std::clamp<int64_t>(suma, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// Removes one match and leaves the list alone when there is none, so a value added twice needs two
// removals.
template <class T>
void QuitarPrimero(std::vector<T>* lista, const T& valor) {
    const auto it = std::find(lista->begin(), lista->end(), valor);
    if (it != lista->end()) {
        lista->erase(it);
    }
}

// Puts the civilization in the top 8 bits and the objective id in the low 24, so one integer can
// sit in apoyos and in the save. Civilization 3 with objective 260 gives 0x03000104.
// PotenciaApoyos takes it apart the same way, so both must change together. The unsigned casts
// keep the shift well defined for a negative index.
int32_t EmpaquetarApoyo(int32_t idObjetivo, int32_t idCivilizacion) {
    return int32_t((uint32_t(idCivilizacion) << 24) | (uint32_t(idObjetivo) & 0xFFFFFFu));
}

}  // namespace

// Reads or writes depending on the archive's mode. The order of the fields is the save format, and
// the first error stops the steps after it and is returned.
int TPuntoRefuerzo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = archivo->SerializarBool(&cualquierDistancia);
    SerializarFinitosSiOk(archivo, &resultado, {&x, &z});
    SerializarSiOk32(archivo, contexto, &resultado, &zona);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}

int32_t SiguienteIdObjetivo() { return siguienteIdObjetivo; }

// Objectives that are still alive keep their ids, so a reset while they exist would hand the same
// numbers out again.
void ReiniciarContadorObjetivos() { siguienteIdObjetivo = 0; }

CObjetivo::~CObjetivo() {
    // The qualified name states which End runs: by now the derived part of the object is already
    // destroyed.
    CObjetivo::End();
    // A load that failed part-way leaves the objective inactive, holding the needs it read.
    BorrarNecesidades();
}

// Does nothing on an inactive objective, so it can be called repeatedly. The brain and world
// pointers, the state and the id are left as they were.
void CObjetivo::End() {
    if (!activo) {
        return;
    }
    activo = false;
    tropas.clear();
    tropasLibres.clear();
    BorrarNecesidades();
    refuerzos.clear();
    apoyos.clear();
    constructores.clear();
}

// The objective owns its needs, so they are deleted before the list is emptied. Calling it again
// on the empty list is harmless.
void CObjetivo::BorrarNecesidades() {
    for (CNecesidadTropas* necesidad : necesidades) {
        delete necesidad;
    }
    necesidades.clear();
}

// Starts the objective afresh and gives it a new id, even when the same object is used again. A
// null brain is accepted: the world is then null too and troop lookups find nothing.
int CObjetivo::Init(CCerebroIA* nuevoCerebro) {
    End();
    cerebro = nuevoCerebro;
    mundo = cerebro ? cerebro->DarMundo() : nullptr;
    ticks = 0;
    valor0 = 0;
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_ESPERANDO_TROPAS;
    id = siguienteIdObjetivo++;
    // End returned early if the objective was inactive, so the lists are emptied here as well; a
    // failed load can leave data in them.
    tropas.clear();
    tropasLibres.clear();
    BorrarNecesidades();
    refuerzos.clear();
    apoyos.clear();
    constructores.clear();
    // Differs from ticks, which is 0 now, so the first request for free troops builds the list.
    tickListaLibres = -1;
    creadoPorScript = false;
    paraCPU = false;
    prioridad = 1.0f;
    sirveAOtraCivilizacion = false;
    tickServicio = 0;
    civilizacionServida = -1;
    esperaRetencion = kEsperaRetencion;
    puedeTenerTropasLibres = true;
    puedePedirRefuerzos = true;
    puedeRetirarse = true;
    activo = true;
    return 0;
}

// Gives null when there is no world, when the handle is no longer known, or when it belongs to
// something other than a troop. The type test is what makes the cast valid.
CTropa* CObjetivo::BuscarTropa(int32_t idTropa) const {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

// Raising ticks first also makes the list of free troops out of date, as ActualizarTropasLibres
// compares against it. Dead troops go before the priority is worked out, so CalcularPrioridad sees
// the cleaned list.
void CObjetivo::Update() {
    ticks++;
    if (!EstaAsentado()) {
        // Runs on below zero; PuedeCederTropa tests for less than 1.
        esperaRetencion--;
    }
    QuitarTropasMuertas();
    RevisarConstructores();
    CalcularPrioridad();
}

// Unlike QuitarTropa, this neither calls TropaQuitada nor aborts when the list ends up empty.
void CObjetivo::QuitarTropasMuertas() {
    std::erase_if(tropas, [this](int32_t idTropa) { return !BuscarTropa(idTropa); });
}

void CObjetivo::RevisarConstructores() {
    // The hook may order new builds, so the finished ones are collected first.
    std::vector<int32_t> terminados;
    // A builder stays listed while it still has an action. One that died is dropped without a call
    // to ConstruccionTerminada, while a living one with no action left counts as finished.
    std::erase_if(constructores, [&](int32_t idTropa) {
        const CTropa* tropa = BuscarTropa(idTropa);
        if (tropa && DarAccionTropa(tropa)) {
            return false;
        }
        if (tropa) {
            terminados.push_back(idTropa);
        }
        return true;
    });
    for (int32_t idTropa : terminados) {
        ConstruccionTerminada(idTropa);
    }
}

// Offers the whole troop list or, during combat, nothing. With vaciar false the ids are added
// after those already in the list, so a caller can gather from several objectives.
void CObjetivo::DarTropasPrescindibles(std::vector<int32_t>* lista, bool vaciar) const {
    if (vaciar) {
        lista->clear();
    }
    if (!EstoyCombatiendo()) {
        lista->insert(lista->end(), tropas.begin(), tropas.end());
    }
}

// Uses two rules. Until the objective is settled, any id passes once the retention wait has run
// out and there is no combat, at value 0. After that the troop must be in the list of free troops,
// whose value is returned. In the first case the value is written even when the answer is no; in
// the second it is left untouched for a troop that isn't listed.
bool CObjetivo::PuedeCederTropa(int32_t idTropa, float* valor) {
    if (!EstaAsentado()) {
        if (valor) {
            *valor = 0.0f;
        }
        return esperaRetencion < 1 && !EstoyCombatiendo();
    }
    ActualizarTropasLibres();
    const auto it = std::find_if(tropasLibres.begin(), tropasLibres.end(),
                                 [idTropa](const TTropaLibre& e) { return e.idTropa == idTropa; });
    if (it == tropasLibres.end()) {
        return false;
    }
    if (valor) {
        *valor = it->valor;
    }
    return true;
}

// Builds the list at most once per tick and serves later calls from it. Changes made by
// CambiarValorTropaLibre and QuitarTropaLibre therefore last until the next tick's rebuild.
void CObjetivo::ActualizarTropasLibres() {
    if (tickListaLibres == ticks) {
        return;
    }
    tropasLibres.clear();
    // With the flag off the list is left empty but still marked as up to date, so a settled
    // objective gives up no troops.
    if (puedeTenerTropasLibres) {
        std::vector<TTropaLibreListada> listadas;
        ListarTropasLibres(&listadas);
        for (const TTropaLibreListada& entrada : listadas) {
            tropasLibres.push_back(
                {entrada.tropa ? entrada.tropa->DarHandle() : -1, entrada.valor});
        }
    }
    tickListaLibres = ticks;
}

void CObjetivo::CopiarTropasLibres(std::vector<int32_t>* lista, bool vaciar) {
    ActualizarTropasLibres();
    if (vaciar) {
        lista->clear();
    }
    for (const TTropaLibre& entrada : tropasLibres) {
        lista->push_back(entrada.idTropa);
    }
}

// Moves the entry so that a list in ascending order of value stays so. With values 1, 3 and 5,
// changing the 1 to 4 gives 3, 4, 5; an equal value goes before the one already there. An id that
// isn't in the list is ignored rather than added.
void CObjetivo::CambiarValorTropaLibre(int32_t idTropa, float valor) {
    const auto it = std::find_if(tropasLibres.begin(), tropasLibres.end(),
                                 [idTropa](const TTropaLibre& e) { return e.idTropa == idTropa; });
    if (it == tropasLibres.end()) {
        return;
    }
    tropasLibres.erase(it);
    const auto destino =
        std::find_if(tropasLibres.begin(), tropasLibres.end(),
                     [valor](const TTropaLibre& e) { return e.valor >= valor; });
    // The search for this place comes after the erase, which invalidates iterators into the
    // vector.
    tropasLibres.insert(destino, {idTropa, valor});
}

void CObjetivo::QuitarTropaLibre(int32_t idTropa) {
    tropasLibres.erase(
        std::remove_if(tropasLibres.begin(), tropasLibres.end(),
                       [idTropa](const TTropaLibre& e) { return e.idTropa == idTropa; }),
        tropasLibres.end());
}

bool CObjetivo::HaTerminado() const {
    return estado == E_BASE_FINALIZADO || estado == E_BASE_ABORTADO;
}

// Decides whether a troop of another civilization may join: it must not be an enemy's, nor be
// assigned by its own civilization's troop manager. Although const, it can change the other side's
// tactics, so call it just when the troop is about to be added.
bool CObjetivo::AdmiteTropaAjena(const CTropa& tropa) const {
    const CCivilizacion* suya = tropa.DarCivilizacion();
    const CCivilizacion* propia = cerebro ? cerebro->DarCivilizacion() : nullptr;
    // All three tests run: the script strategy's tactics let the troop go even when it is
    // refused here.
    bool rechazar = SonCivilizacionesEnemigas(propia, suya);
    CEstrategia* otra = suya ? suya->DarEstrategia() : nullptr;
    const CGestorTropasIA* gestor = otra ? otra->DarGestorTropas() : nullptr;
    if (gestor && gestor->EstaAsignada(tropa.DarHandle())) {
        rechazar = true;
    }
    const CEstrategiaConTacticas* deScript =
        otra && otra->GetName() == kNombreEstrategiaScript ? DarEstrategiaConTacticas(otra)
                                                           : nullptr;
    if (deScript) {
        for (CTactica* tactica : deScript->DarTacticas()) {
            tactica->QuitarTropa(tropa.DarHandle());
        }
    }
    return !rechazar;
}

// Refuses unknown handles, familiar troops and foreign troops that AdmiteTropaAjena rejects. The
// id must not be in the list yet: it is appended without a check, and Potencia would count it
// twice.
bool CObjetivo::AnyadirTropa(int32_t idTropa, const TRolTropa* rol) {
    CTropa* tropa = BuscarTropa(idTropa);
    if (!tropa || EsTropaFamiliar(tropa)) {
        return false;
    }
    const CCivilizacion* propia = cerebro ? cerebro->DarCivilizacion() : nullptr;
    if (tropa->DarCivilizacion() != propia && !AdmiteTropaAjena(*tropa)) {
        return false;
    }
    tropas.push_back(idTropa);
    tropa->PonerActitud(true);
    // The hook runs with the troop already in the list, so a false result from it does not mean
    // the troop was left out.
    return TropaAnyadida(idTropa, rol);
}

// Refused troops are skipped without notice, as the result of each addition is dropped.
void CObjetivo::AnyadirTropas(const std::vector<int32_t>& ids) {
    for (int32_t idTropa : ids) {
        AnyadirTropa(idTropa, nullptr);
    }
}

// The hook runs first, while the troop is still in the list. Losing the last troop aborts the
// objective. As it erases from tropas, don't call it from a loop over that same vector.
void CObjetivo::QuitarTropa(int32_t idTropa) {
    TropaQuitada(idTropa);
    QuitarPrimero(&tropas, idTropa);
    if (tropas.empty()) {
        Abortar();
    }
}

bool CObjetivo::TieneTropa(int32_t idTropa) const {
    return std::find(tropas.begin(), tropas.end(), idTropa) != tropas.end();
}

// Sums in 64 bits and then limits the result, so a large army can't wrap round to a negative
// power. Troops that died since the last update add nothing.
int32_t CObjetivo::Potencia() const {
    int64_t suma = 0;
    for (int32_t idTropa : tropas) {
        if (const CTropa* tropa = BuscarTropa(idTropa)) {
            suma += PotenciaTropa(tropa);
        }
    }
    return Saturar(suma);
}

// Differs from testing for an empty list, because dead troops stay in it until the next
// QuitarTropasMuertas.
bool CObjetivo::TieneTropasVivas() const {
    return std::any_of(tropas.begin(), tropas.end(),
                       [this](int32_t idTropa) { return BuscarTropa(idTropa) != nullptr; });
}

// Turns each waiting need into a request among the candidates. In a skirmish, a support need that
// yields no request is passed on to the allies instead.
void CObjetivo::ConvertirNecesidades(std::vector<CPeticion*>* candidatas,
                                     CReservaTropas* reserva) {
    CEstrategia* estrategia = cerebro ? cerebro->DarEstrategia() : nullptr;
    // The list is taken first: a call for support may reach this objective's own strategy.
    std::vector<CNecesidadTropas*> pendientes;
    pendientes.swap(necesidades);
    for (CNecesidadTropas* necesidad : pendientes) {
        if (!necesidad->CrearPeticion(candidatas, reserva) && estrategia &&
            estrategia->GetTipo() == ESTRATEGIA_ESCARAMUZA &&
            necesidad->GetTipo() == NECESIDAD_APOYO) {
            // The type test above is what allows this cast.
            const auto* apoyo = static_cast<const CNecesidadApoyo*>(necesidad);
            estrategia->PedirApoyoAliados(apoyo->DarPunto(), apoyo->DarDistanciaMaxima(),
                                          apoyo->DarPotenciaMinima(), apoyo->DarPotenciaMaxima(),
                                          apoyo->DarPrioritario(),
                                          apoyo->DarCivilizacionServida(),
                                          apoyo->DarIdObjetivo());
        }
        // The need goes whether or not it was met. That leaves necesidades free for a new request,
        // which the methods that ask for help refuse while one is waiting.
        delete necesidad;
    }
}

void CObjetivo::QuitarRefuerzo(int32_t idObjetivo) { QuitarPrimero(&refuerzos, idObjetivo); }

void CObjetivo::AnyadirApoyo(int32_t idObjetivo, int32_t idCivilizacion) {
    apoyos.push_back(EmpaquetarApoyo(idObjetivo, idCivilizacion));
}

void CObjetivo::QuitarApoyo(int32_t idObjetivo, int32_t idCivilizacion) {
    QuitarPrimero(&apoyos, EmpaquetarApoyo(idObjetivo, idCivilizacion));
}

// An id of -1 means that no other civilization is served, and it also sets the service tick back
// to 0. Otherwise the present world tick is kept as the start of the service.
void CObjetivo::PonerCivilizacionServida(int32_t idCivilizacion) {
    civilizacionServida = idCivilizacion;
    sirveAOtraCivilizacion = idCivilizacion != -1;
    tickServicio = sirveAOtraCivilizacion && mundo ? mundo->DarTicks() : 0;
}

// Adds up the power of the reinforcing objectives bound for the point and gathers the roles their
// troops cover as bits. Ids the brain no longer finds are skipped, so a stale entry in refuerzos
// does no harm. With cualquierDistancia set, the destination is not compared.
int32_t CObjetivo::PotenciaRefuerzos(const TPuntoRefuerzo& punto, int32_t* roles) const {
    int64_t suma = 0;
    int32_t cubiertos = 0;
    for (int32_t idRefuerzo : refuerzos) {
        const CObjetivo* refuerzo = cerebro ? cerebro->BuscarObjetivo(idRefuerzo) : nullptr;
        if (!refuerzo) {
            continue;
        }
        TVector2D destino{};
        refuerzo->DarDestinoRefuerzo(&destino);
        if (!punto.cualquierDistancia &&
            Distancia2(destino.x, destino.z, punto.x, punto.z) >= kDistanciaRefuerzo2) {
            continue;
        }
        suma += refuerzo->Potencia();
        for (int32_t idTropa : refuerzo->tropas) {
            cubiertos |= RolesTropaRefuerzo(BuscarTropa(idTropa), cerebro);
        }
    }
    if (roles) {
        *roles = cubiertos;
    }
    return Saturar(suma);
}

// Asks for what the reinforcements already on their way don't cover, in power and in roles.
// Nothing is asked while another need is waiting or when both are covered. The role test is by
// bits: with 6 wanted and 2 covered, 4 is still missing.
void CObjetivo::PedirRefuerzo(const TPuntoRefuerzo& punto, int32_t potenciaMinima,
                              int32_t potenciaDeseada, int32_t roles) {
    if (!puedePedirRefuerzos || !necesidades.empty()) {
        return;
    }
    int32_t cubiertos = 0;
    const int32_t suma = PotenciaRefuerzos(punto, &cubiertos);
    if (suma >= potenciaDeseada && (roles & ~cubiertos) == 0) {
        return;
    }
    // Zero stays zero, and any other amount drops to no less than 1, so a demand that is covered
    // doesn't turn into zero. With 300 on the way, 500 becomes 200 and 200 becomes 1. That second
    // case can arise when the power is enough but a role is missing.
    const auto restar = [suma](int32_t potencia) {
        return potencia != 0 ? std::max(Saturar(int64_t(potencia) - suma), 1) : 0;
    };
    auto* necesidad = new CNecesidadRefuerzo;
    if (necesidad->Init(cerebro, id, punto, roles & ~cubiertos, restar(potenciaMinima),
                        restar(potenciaDeseada), false, -1) != 0) {
        // Until it is added to necesidades the need has no owner, so a failed Init must free it
        // here.
        delete necesidad;
        return;
    }
    necesidades.push_back(necesidad);
}

// Supporting objectives may belong to other civilizations, so each is found through that
// civilization's strategy and brain. It counts when its present position, not its destination, is
// near the point.
int32_t CObjetivo::PotenciaApoyos(const TVector2D& punto) const {
    int64_t suma = 0;
    for (int32_t apoyo : apoyos) {
        // The unsigned shift keeps the sign bit from spreading, so an index of 128 or more comes
        // back intact.
        const CCivilizacion* civilizacion =
            mundo ? mundo->BuscarCivilizacion(int32_t(uint32_t(apoyo) >> 24)) : nullptr;
        CEstrategia* estrategia = civilizacion ? civilizacion->DarEstrategia() : nullptr;
        const CObjetivo* objetivo =
            estrategia && estrategia->DarCerebro()
                ? estrategia->DarCerebro()->BuscarObjetivo(apoyo & 0xFFFFFF)
                : nullptr;
        if (!objetivo) {
            continue;
        }
        TVector2D posicion{};
        objetivo->GetPosicion(&posicion);
        if (Distancia2(posicion.x, posicion.z, punto.x, punto.z) < kDistanciaRefuerzo2) {
            suma += objetivo->Potencia();
        }
    }
    return Saturar(suma);
}

// Like PedirRefuerzo, but for help from other objectives, with no roles involved. It stops when
// the support near the point already reaches the maximum.
void CObjetivo::PedirApoyo(const TVector2D& punto, float distanciaMaxima, int32_t potenciaMinima,
                           int32_t potenciaMaxima, bool prioritario) {
    if (!puedePedirRefuerzos || !necesidades.empty()) {
        return;
    }
    const int32_t suma = PotenciaApoyos(punto);
    if (suma >= potenciaMaxima) {
        return;
    }
    if (CEstrategia* estrategia = cerebro ? cerebro->DarEstrategia() : nullptr) {
        estrategia->AnularEsperasRetencion();
    }
    const CCivilizacion* propia = cerebro ? cerebro->DarCivilizacion() : nullptr;
    auto* necesidad = new CNecesidadApoyo;
    // The minimum may fall to 0, while the maximum stays above 0 thanks to the test on suma. With
    // 300 already there, a range of 200 to 500 becomes 0 to 200.
    if (necesidad->Init(cerebro, false, propia ? propia->DarIndice() : -1, id, punto,
                        distanciaMaxima, std::max(Saturar(int64_t(potenciaMinima) - suma), 0),
                        Saturar(int64_t(potenciaMaxima) - suma), prioritario, false) != 0) {
        delete necesidad;
        return;
    }
    necesidades.push_back(necesidad);
}

// Asks for troops against a group. It takes its place among the needs only if none is waiting, and
// nothing already on its way is subtracted from the powers.
void CObjetivo::CrearNecesidadGrupo(int32_t clave, int32_t potenciaMinima,
                                    int32_t potenciaMaxima, float distanciaMaxima2,
                                    const TVector2D& punto,
                                    const std::vector<int32_t>* objetivos) {
    if (!necesidades.empty()) {
        return;
    }
    auto* necesidad = new CNecesidadAtaqueTropas;
    if (necesidad->Init(cerebro, id, clave, potenciaMinima, potenciaMaxima, distanciaMaxima2,
                        punto, objetivos) != 0) {
        delete necesidad;
        return;
    }
    necesidades.push_back(necesidad);
}

// Sets the count to 0 when there is no manager, so callers don't read an unset number. With a
// manager, the query that follows is left to fill it.
CGestorTropasIA* CObjetivo::GestorPendientes(int32_t* cuenta) const {
    CGestorTropasIA* gestor = cerebro ? cerebro->DarGestorTropas() : nullptr;
    if (!gestor && cuenta) {
        *cuenta = 0;
    }
    return gestor;
}

// Returns the pending power for this objective, despite the name; the number of troops comes out
// through cuenta.
int32_t CObjetivo::ContarTropasTipo(const TDefUnidad* unidad, int32_t* cuenta) const {
    CGestorTropasIA* gestor = GestorPendientes(cuenta);
    return gestor ? gestor->DarPotenciaPendiente(cuenta, id, unidad) : 0;
}

int32_t CObjetivo::ContarTropasGrupo(const CGrupoTipoTropa* grupo, int32_t* cuenta) const {
    CGestorTropasIA* gestor = GestorPendientes(cuenta);
    return gestor ? gestor->DarPotenciaPendienteGrupo(cuenta, id, grupo) : 0;
}

bool CObjetivo::PedirPotenciaTipo(int32_t potencia, TDefUnidad* unidad, int32_t idEstructura) {
    return PedirTipo(potencia, unidad, idEstructura, true);
}

bool CObjetivo::PedirPotenciaGrupo(int32_t potencia, CGrupoTipoTropa* grupo,
                                   int32_t idEstructura) {
    return PedirGrupo(potencia, grupo, idEstructura, true);
}

bool CObjetivo::PedirCantidadTipo(int32_t cantidad, TDefUnidad* unidad, int32_t idEstructura) {
    return PedirTipo(cantidad, unidad, idEstructura, false);
}

bool CObjetivo::PedirCantidadGrupo(int32_t cantidad, CGrupoTipoTropa* grupo,
                                   int32_t idEstructura) {
    return PedirGrupo(cantidad, grupo, idEstructura, false);
}

// A manager without structures is treated as none, so requests fail early instead of being lodged
// where nothing can train them.
CGestorTropasIA* CObjetivo::GestorQueEntrena() const {
    CGestorTropasIA* gestor = cerebro ? cerebro->DarGestorTropas() : nullptr;
    return gestor && gestor->DarNumEstructuras() > 0 ? gestor : nullptr;
}

// Shared path of the four training requests; the callables supply what differs between a unit type
// and a group. What is pending is counted first and just the difference is ordered: with 10 asked
// and 7 pending, 3 are requested. Repeating the same call thus doesn't pile up orders.
template <class FContar, class FPuede, class FIntroducir>
bool CObjetivo::PedirLoQueFalta(bool valido, int32_t pedido, int32_t idEstructura, bool porPotencia,
                                FContar contar, FPuede puedeEntrenar, FIntroducir introducir) {
    CGestorTropasIA* gestor = GestorQueEntrena();
    if (!valido || !gestor || pedido <= 0) {
        return false;
    }
    int32_t cuenta = 0;
    const int32_t potencia = contar(&cuenta);
    const int32_t hay = porPotencia ? potencia : cuenta;
    // Comes before the training test, so a demand already covered succeeds even if the
    // civilization can't train the unit now.
    if (hay >= pedido) {
        return true;
    }
    // No null test is needed for the brain here, since the manager was obtained through it.
    const CCivilizacion* civilizacion = cerebro->DarCivilizacion();
    if (!civilizacion || !puedeEntrenar(civilizacion)) {
        return false;
    }
    TPeticionTropa* peticion =
        gestor->BuscarPeticionTropa(gestor->CrearPeticionTropa(id, idEstructura));
    return introducir(peticion, Saturar(int64_t(pedido) - hay), civilizacion);
}

bool CObjetivo::PedirTipo(int32_t pedido, TDefUnidad* unidad, int32_t idEstructura,
                          bool porPotencia) {
    return PedirLoQueFalta(
        unidad != nullptr, pedido, idEstructura, porPotencia,
        [this, unidad](int32_t* cuenta) { return ContarTropasTipo(unidad, cuenta); },
        [unidad](const CCivilizacion* civilizacion) {
            return civilizacion->PuedeEntrenar(unidad, unidad->incrementoEntrenamiento);
        },
        [unidad, porPotencia](TPeticionTropa* peticion, int32_t faltan, const CCivilizacion*) {
            if (porPotencia) {
                peticion->IntroducirTropaPorPotencia(unidad, faltan);
            } else {
                peticion->IntroducirTropas(unidad, faltan);
            }
            return true;
        });
}

// Unlike PedirTipo, whose last step reports success outright, this returns what the request
// answers, so it can fail after the request has been created.
bool CObjetivo::PedirGrupo(int32_t pedido, CGrupoTipoTropa* grupo, int32_t idEstructura,
                           bool porPotencia) {
    return PedirLoQueFalta(
        grupo != nullptr, pedido, idEstructura, porPotencia,
        [this, grupo](int32_t* cuenta) { return ContarTropasGrupo(grupo, cuenta); },
        [grupo](const CCivilizacion* civilizacion) {
            return grupo->HayUnidadEntrenable(civilizacion);
        },
        [grupo, porPotencia](TPeticionTropa* peticion, int32_t faltan,
                             const CCivilizacion* civilizacion) {
            return porPotencia ? peticion->IntroducirTipoPorPotencia(grupo, faltan, civilizacion)
                               : peticion->IntroducirTipos(grupo, faltan, civilizacion);
        });
}

// The average of several positions can fall on ground the troops can't enter, so the point is
// moved to a nearby cell that suits them all.
void CObjetivo::CentroTropas(TVector2D* punto) const {
    TClaseMovimiento clase;
    CentroMovimiento(punto, &clase);
    if (mundo) {
        BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                      clase.variante != 0, mundo->DarMapa(), punto);
    }
}

// Averages the positions of living troops and merges their movement limits: the masks are joined
// bit by bit, and one large troop is enough to set variante. Troops at x 10 and 20 give 15. With
// none alive it returns false and the origin.
bool CObjetivo::CentroMovimiento(TVector2D* punto, TClaseMovimiento* clase) const {
    float sumaX = 0.0f;
    float sumaZ = 0.0f;
    int32_t vivas = 0;
    *clase = TClaseMovimiento{};
    for (int32_t idTropa : tropas) {
        const CTropa* tropa = BuscarTropa(idTropa);
        if (!tropa) {
            continue;
        }
        const TVector2D posicion = tropa->DarPosicion2D();
        sumaX += posicion.x;
        sumaZ += posicion.z;
        vivas++;
        clase->mascaraCasilla |= DarMascaraCasillaTropa(tropa);
        clase->mascaraTerreno |= DarMascaraTerrenoTropa(tropa);
        clase->variante |= EsTropaGrande(tropa) ? 1 : 0;
    }
    *punto = vivas > 0 ? CrearVector2D(sumaX / float(vivas), sumaZ / float(vivas))
                       : CrearVector2D(0.0f, 0.0f);
    return vivas > 0;
}

// Hands a troop to another objective, which must not be null. If it was the last one here,
// QuitarTropa aborts this objective before the receiver gets the troop.
void CObjetivo::EntregarTropa(int32_t idTropa, CObjetivo* receptor) {
    if (CGestorTropasIA* gestor = cerebro ? cerebro->DarGestorTropas() : nullptr) {
        gestor->AsignarTropa(idTropa, receptor, true);
    }
    // A troop the manager did not hold for this objective leaves it all the same.
    if (TieneTropa(idTropa)) {
        QuitarTropa(idTropa);
    }
    receptor->AnyadirTropa(idTropa, nullptr);
}

// Sends a troop to build near the point, working on a copy because the search moves it. The troop
// is noted in constructores so that RevisarConstructores can report when it has finished.
void CObjetivo::OrdenarConstruir(int32_t idTropa, const char* tipo, const TVector2D& punto) {
    CTropa* tropa = BuscarTropa(idTropa);
    if (!tropa || !mundo) {
        return;
    }
    TVector2D lugar = punto;
    BuscarPosicionCercanaParaTipo(tipo, 0.0f, mundo->DarMapa(), &lugar);
    tropa->OrdenConstruir(tipo, lugar, 0.0f, 0);
    constructores.push_back(idTropa);
}

// Sets one of three switches by name from a script. The first value must be a string and, for a
// known name, the second a boolean.
int CObjetivo::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                        size_t tamMensaje) {
    if (cuenta < 1 || valores[0].DarTipo() != SCRIPT_STRING) {
        return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
    }
    const char* nombre = valores[0].DarTexto();
    bool* campo = std::strcmp(nombre, "PuedeTenerTropasLibres") == 0 ? &puedeTenerTropasLibres
                  : std::strcmp(nombre, "PuedePedirRefuerzos") == 0  ? &puedePedirRefuerzos
                  : std::strcmp(nombre, "PuedeRetirarse") == 0       ? &puedeRetirarse
                                                                     : nullptr;
    if (!campo) {
        // An unknown name is not an error and changes nothing.
        return 0;
    }
    if (cuenta < 2 || valores[1].DarTipo() != SCRIPT_BOOL) {
        return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
    }
    *campo = valores[1].DarBool();
    return 0;
}

// Unknown or null names give false, the same answer as a known flag that is off.
bool CObjetivo::GetFlag(const char* nombre) const {
    if (!nombre) {
        return false;
    }
    if (std::strcmp(nombre, "EstoyCombatiendo") == 0) {
        return EstoyCombatiendo();
    }
    if (std::strcmp(nombre, "HaTerminado") == 0) {
        return estado == E_BASE_FINALIZADO || estado == E_BASE_ABORTADO;
    }
    return std::strcmp(nombre, "Abortado") == 0 && estado == E_BASE_ABORTADO;
}

// Returns -1 for a null or unknown name, which a caller must tell apart from a power.
float CObjetivo::GetParamFloat(const char* nombre) const {
    return nombre && std::strcmp(nombre, "Potencia") == 0 ? float(Potencia()) : -1.0f;
}

CEstrategia* CObjetivo::GetParamEstrategia(const char* nombre) const {
    return cerebro && nombre && std::strcmp(nombre, "MiEstrategia") == 0
               ? cerebro->DarEstrategia()
               : nullptr;
}

// The base has no place of its own and answers with the origin.
void CObjetivo::GetPosicion(TVector2D* punto) const { *punto = CrearVector2D(0.0f, 0.0f); }

// Saves and loads with the same sequence of steps, so any change to their order or number changes
// the file format for both. After the first error the remaining fields are not touched.
int CObjetivo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The pointers are not part of the saved data, so on loading they come from the context.
        // They are set before the lists are read.
        cerebro = contexto->DarCerebroIA();
        mundo = cerebro ? cerebro->DarMundo() : nullptr;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &siguienteIdObjetivo);
    for (bool* campo : {&creadoPorScript, &paraCPU}) {
        if (resultado == 0) resultado = archivo->SerializarBool(campo);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &ticks);
    for (bool* campo : {&puedeTenerTropasLibres, &puedePedirRefuerzos, &puedeRetirarse,
                        &sirveAOtraCivilizacion}) {
        if (resultado == 0) resultado = archivo->SerializarBool(campo);
    }
    for (int32_t* campo : {&valor0, &estado, &subEstado}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) resultado = archivo->SerializarFloat(&prioridad);
    for (int32_t* campo : {&id, &tickServicio, &civilizacionServida, &esperaRetencion}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) resultado = SerializarListas(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // Set at the very end, so an objective counts as active only if it was read whole.
    if (resultado == 0 && !archivo->Escribiendo()) {
        activo = true;
    }
    return resultado;
}

// Lets a derived record wrap the base data, with a block skip before, after, both or neither, as
// the frame flags say. The qualified call keeps to the base version, so a derived Serializar that
// calls this doesn't enter itself again.
int CObjetivo::AbrirRegistro(CArchivo* archivo, CContextoSerializacion* contexto,
                             TMarcoBase marco) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = (marco & MARCO_ANTES) != 0 ? SaltarBloqueArchivo(archivo) : 0;
    if (resultado == 0) resultado = CObjetivo::Serializar(archivo, contexto);
    if (resultado == 0 && (marco & MARCO_DESPUES) != 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}

// The tick of the free list is stored beside the list itself, so after a load it is still known
// whether the list belongs to the present tick.
int CObjetivo::SerializarListas(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = SerializarVectorEnteros(archivo, contexto, &tropas);
    if (resultado == 0) resultado = SerializarVectorEnteros(archivo, contexto, &constructores);
    if (resultado == 0) resultado = SerializarNecesidades(archivo, contexto);
    if (resultado == 0) resultado = SerializarVectorEnteros(archivo, contexto, &refuerzos);
    if (resultado == 0) resultado = SerializarVectorEnteros(archivo, contexto, &apoyos);
    SerializarSiOk32(archivo, contexto, &resultado, &tickListaLibres);
    if (resultado == 0) resultado = SerializarTropasLibres(archivo, contexto);
    return resultado;
}

int CObjetivo::SerializarNecesidades(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t cuenta = int32_t(necesidades.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado != 0) {
        return resultado;
    }
    if (archivo->Escribiendo()) {
        // The helper takes the address of a pointer. Here that is the loop's copy, so the entry in
        // necesidades stays as it is.
        for (CNecesidadTropas* necesidad : necesidades) {
            resultado = SerializarNecesidad(archivo, contexto, &necesidad);
            if (resultado != 0) {
                return resultado;
            }
        }
        return 0;
    }
    // Each need takes at least its presence byte.
    if (!CuentaLegible(archivo, cuenta, 1)) {
        return 1;
    }
    BorrarNecesidades();
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        CNecesidadTropas* necesidad = nullptr;
        resultado = SerializarNecesidad(archivo, contexto, &necesidad);
        // Added even when reading it failed, so that the list owns it and BorrarNecesidades can
        // free it.
        if (necesidad) {
            necesidades.push_back(necesidad);
        }
    }
    return resultado;
}

// The 8 matches the two 4-byte fields of an entry, its handle and its value.
int CObjetivo::SerializarTropasLibres(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarVectorValores(archivo, contexto, &tropasLibres, 8, [&](TTropaLibre& entrada) {
        int resultado = SaltarBloqueArchivo(archivo);
        SerializarSiOk32(archivo, contexto, &resultado, &entrada.idTropa);
        if (resultado == 0) resultado = archivo->SerializarFloat(&entrada.valor);
        SaltarBloqueSiOk(archivo, &resultado);
        return resultado;
    });
}
