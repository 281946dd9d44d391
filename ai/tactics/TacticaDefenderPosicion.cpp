/*
 * Keeps a group on the ground it must defend, in one of two modes: a single shared point given to
 * Init, or a separate place for each troop, recorded as it joins after InitPorTropas. Start
 * marches to the shared point or holds the recorded places. Update drives the rest: a march turns
 * into taking up places, and that into holding. A fight interrupts whichever state is current, and
 * when it ends the group returns to its places. The base class owns the group, and the orders sent
 * to it use the attitude kept here.
 */
#include "ai/tactics/TacticaDefenderPosicion.h"

#include <cstring>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionesPorTropa.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/TropaEnPosicion.h"
#include "ai/strategies/ParamsPareja.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "map/PlanificadorGrupos.h"
#include "script/ValorScript.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

const char kNombreDefenderPosicion[] = "CTacticaDefenderPosicion";

// Bytes of one place in the record: x, z, heading, troop, structure.
constexpr int64_t kBytesPlazaDefensa = 20;

}  // namespace

const char* CTacticaDefenderPosicion::GetName() const { return kNombreDefenderPosicion; }

// Shared by both initialisers. It clears places left from an earlier use and goes back to the
// offensive attitude, so a script must set its attitude after initialisation.
int CTacticaDefenderPosicion::IniciarComun(CCerebroIA* nuevoCerebro, bool unico) {
    const int resultado = CTacticaBatallon::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    puntoUnico = unico;
    plazas.Vaciar();
    puntoObjetivo = TVector2D{0.0f, 0.0f};
    actitud = E_ACTITUD_OFENSIVA;
    estadoDefensa = DEFENSA_SIN_EMPEZAR;
    return 0;
}

int CTacticaDefenderPosicion::Init(CCerebroIA* nuevoCerebro, const TVector2D& punto, float rumbo) {
    const int resultado = IniciarComun(nuevoCerebro, true);
    if (resultado != 0) {
        return resultado;
    }
    TPlazaDefensa plaza;
    plaza.punto = punto;
    plaza.rumbo = rumbo;
    if (mundo) {
        // Only the stored copy is adjusted to the map; the caller's point is left as it was.
        mundo->DarMapa().AjustarPunto(&plaza.punto);
    }
    // This must be the list's first place, because Marchar and PlanificarPuntoUnico read the head
    // as the shared point. AddTropa puts the troops' own places in the same list.
    return plazas.Anyadir(plaza) ? 0 : 1;
}

int CTacticaDefenderPosicion::InitPorTropas(CCerebroIA* nuevoCerebro) {
    return IniciarComun(nuevoCerebro, false);
}

bool CTacticaDefenderPosicion::Start() {
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    if (!batallon) {
        return true;
    }
    if (puntoUnico) {
        Marchar();
    } else {
        // With separate places the troops already stand where they were recorded, so there is
        // nothing to march to.
        Mantener();
    }
    return true;
}

void CTacticaDefenderPosicion::AddTropa(int32_t idTropa, void* /*datos*/) {
    const CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa || !batallon) {
        return;
    }
    // A place is recorded only once. A troop added again after being drawn away keeps its first
    // place and is sent back there, not left where it now stands.
    if (!BuscarPlaza(idTropa)) {
        const CEstructura* estructura =
            DarEstructuraDeTropa(tropa, mundo, RELACION_ESTRUCTURA_CUALQUIERA);
        TPlazaDefensa plaza;
        plaza.punto = tropa->DarPosicion2D();
        plaza.rumbo = tropa->DarAngulo();
        plaza.idTropa = idTropa;
        // The value -1 marks a troop standing in the open; RepartirPlazasPropias tests for it to
        // choose between a structure and a point.
        plaza.idEstructura = estructura ? estructura->DarHandle() : -1;
        (void)plazas.Anyadir(plaza);
    }
    AnyadirTropaConPropiedades(idTropa, PAREJA_TROPA_PUEDE_HUIR);
    // A newcomer to a shared point may be far off, so a holding group marches again and its places
    // are planned anew with the newcomer included. With separate places the newcomer is already on
    // its own.
    if (estadoDefensa == DEFENSA_MANTENIENDO && puntoUnico) {
        Marchar();
    }
}

int CTacticaDefenderPosicion::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                       size_t tamMensaje) {
    // The name must match exactly, including letter case. Anything else, including a missing or
    // non-text first value, goes to the base class.
    if (!valores || cuenta < 1 || !EsTextoScript(valores[0]) || !valores[0].DarTexto() ||
        std::strcmp(valores[0].DarTexto(), "ActitudBatallon") != 0) {
        return CTacticaBatallon::SetParam(valores, cuenta, mensaje, tamMensaje);
    }
    // Read into a copy, so that a bad script value leaves the current attitude untouched. A good
    // one is kept for later orders and also applied to the group at once.
    int32_t nueva = actitud;
    const int resultado = LeerActitudScript(valores, cuenta, &nueva, mensaje, tamMensaje);
    if (resultado != 0) {
        return resultado;
    }
    actitud = nueva;
    if (batallon) {
        (void)batallon->PonerActitud(actitud);
    }
    return 0;
}

void CTacticaDefenderPosicion::Update() {
    CTacticaBatallon::Update();
    if (!batallon) {
        return;
    }
    if (estado != E_BASE_RUN) {
        // Whatever other state the tactic is in, it starts as soon as its group has troops. The
        // state steps below wait for the next update.
        if (batallon->NumTropas() > 0) {
            Start();
        }
        return;
    }
    // Checked ahead of the switch so that a fight overrides marching, occupying and holding alike.
    // The state stays at combat until an update finds the action over.
    if (batallon->HayAccionEnMarcha()) {
        estadoDefensa = DEFENSA_COMBATIENDO;
    }
    switch (estadoDefensa) {
    case DEFENSA_MARCHANDO: {
        // Whole-number division rounds down: of five members two are enough, and a lone member
        // gives 0, so it goes on to take up its place at the first check.
        const uint32_t mitad = uint32_t(batallon->DarMiembros().DarNumElementos()) / 2u;
        const auto cerca =
            uint32_t(batallon->NumTropasCerca(puntoObjetivo, kDistancia2LlegadaDefensa));
        if (batallon->HaTerminadoAccion() || cerca >= mitad) {
            OcuparPlazas();
        }
        break;
    }
    case DEFENSA_OCUPANDO:
        if (batallon->HaTerminadoAccion()) {
            Mantener();
        }
        break;
    case DEFENSA_COMBATIENDO:
        if (!batallon->HayAccionEnMarcha()) {
            // After a fight the troops may be scattered, so they go back instead of holding where
            // they stopped. With separate places this leads straight to OcuparPlazas.
            Marchar();
        }
        break;
    // Not started and holding need no step of their own: a fight or a new troop moves them on.
    default:
        break;
    }
}

// The group must exist here, as in Mantener and OcuparPlazas. None of them checks it; Start,
// AddTropa and Update do so before calling.
void CTacticaDefenderPosicion::Marchar() {
    if (!puntoUnico) {
        OcuparPlazas();
        return;
    }
    const auto* primera = plazas.DarCabeza();
    if (!primera) {
        // Nothing left to march to: the group stays where it is.
        Mantener();
        return;
    }
    // Kept as a member because Update measures arrival against it on later ticks, and it is saved
    // with the record.
    puntoObjetivo = primera->elemento.punto;
    batallon->MoverPorRuta(puntoObjetivo, actitud);
    batallon->IniciarAccion();
    estadoDefensa = DEFENSA_MARCHANDO;
}

void CTacticaDefenderPosicion::Mantener() {
    batallon->Esperar(true);
    batallon->IniciarAccion();
    (void)batallon->PonerActitud(actitud);
    estadoDefensa = DEFENSA_MANTENIENDO;
}

void CTacticaDefenderPosicion::OcuparPlazas() {
    // Two kinds of order leave together: troops bound for a point and troops bound for a
    // structure. The second list stays empty for a shared point.
    CLista<TTropaEnPosicion> destinos;
    CLista<TTropaEnEstructura> pares;
    if (puntoUnico) {
        PlanificarPuntoUnico(&destinos);
    } else {
        RepartirPlazasPropias(&destinos, &pares);
    }
    batallon->EnviarTropasADestinos(&destinos, &pares, actitud);
    batallon->IniciarAccion();
    estadoDefensa = DEFENSA_OCUPANDO;
}

void CTacticaDefenderPosicion::PlanificarPuntoUnico(CLista<TTropaEnPosicion>* destinos) {
    auto* primera = plazas.DarCabeza();
    if (!primera || !mundo) {
        return;
    }
    TPlazaDefensa& plaza = primera->elemento;
    uint32_t mascaraCasilla = 0;
    uint32_t mascaraTerreno = 0;
    bool grande = false;
    // The group's movement masks and size go into the cell search, so that the cell found suits
    // these troops.
    batallon->DarMovimiento(&mascaraCasilla, &mascaraTerreno, &grande, nullptr);
    (void)BuscarCasillaAccesibleCercana(mascaraCasilla, mascaraTerreno, grande, mundo->DarMapa(),
                                        &plaza.punto);
    CLista<int32_t> ids;
    batallon->DarTropas(&ids, nullptr, 0, 0, 0, 0);
    CListaPuntosPlan puestos;
    (void)mundo->DarPlanificadorGrupos().PlanificarTropas(
        TDestinoPlan{plaza.punto.x, plaza.punto.z, -1}, &ids, &puestos, nullptr);
    // The plan holds one point per troop, in the order of the handles.
    const auto* puesto = puestos.DarCabeza();
    // Both lists advance in step, which pairs each troop with its own point. If the plan is
    // shorter, the loop stops there and the remaining troops get no destination.
    for (const auto* id = ids.DarCabeza(); id && puesto; id = id->siguiente) {
        TTropaEnPosicion destino;
        destino.idTropa = id->elemento;
        destino.punto = CrearVector2D(puesto->elemento.x, puesto->elemento.z);
        destino.rumbo = plaza.rumbo;
        (void)destinos->Anyadir(destino);
        puesto = puesto->siguiente;
    }
}

void CTacticaDefenderPosicion::RepartirPlazasPropias(CLista<TTropaEnPosicion>* destinos,
                                                     CLista<TTropaEnEstructura>* pares) const {
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = batallon->DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        const int32_t id = tropa->DarHandle();
        const TPlazaDefensa* plaza = BuscarPlaza(id);
        // A troop recorded inside a structure goes back into it and gets no point as well, so it
        // never has two orders.
        if (plaza && plaza->idEstructura != -1) {
            (void)pares->Anyadir(TTropaEnEstructura{id, plaza->idEstructura});
            continue;
        }
        TTropaEnPosicion destino;
        destino.idTropa = id;
        // A troop without a recorded place is told to stay where it stands, facing as it does now.
        destino.punto = plaza ? plaza->punto : tropa->DarPosicion2D();
        destino.rumbo = plaza ? plaza->rumbo : tropa->DarAngulo();
        (void)destinos->Anyadir(destino);
    }
}

// Gives the first match, or null. The pointer leads into the list, so it must not be kept once the
// places are cleared.
const TPlazaDefensa* CTacticaDefenderPosicion::BuscarPlaza(int32_t idTropa) const {
    for (const auto* nodo = plazas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.idTropa == idTropa) {
            return &nodo->elemento;
        }
    }
    return nullptr;
}

int CTacticaDefenderPosicion::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CTacticaBatallon::Serialize(archivo, contexto);
    if (resultado == 0 && archivo->SerializarBool(&puntoUnico) != 0) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarPlazas(archivo);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &actitud);
    SerializarSiOk32(archivo, contexto, &resultado, &estadoDefensa);
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &puntoObjetivo);
    }
    // A state or attitude no defence takes would steer the group with nonsense.
    if (resultado == 0 && !archivo->Escribiendo() &&
        (estadoDefensa < DEFENSA_SIN_EMPEZAR || estadoDefensa > DEFENSA_COMBATIENDO ||
         actitud < E_ACTITUD_OFENSIVA || actitud > E_ACTITUD_INAPELABLE)) {
        resultado = 1;
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CTacticaDefenderPosicion::SerializarPlazas(CArchivo* archivo) {
    int32_t numero = plazas.DarNumElementos();
    if (archivo->SerializarEntero32(&numero) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The count comes from the archive, so it is checked against the size of a place before
        // any are created: three places, for example, need 3 * 20 = 60 bytes.
        if (!CuentaLegible(archivo, numero, kBytesPlazaDefensa)) {
            return 1;
        }
        plazas.Vaciar();
        for (int32_t i = 0; i < numero; i++) {
            // Loading first fills the list with blank places, so that the loop below can serve
            // both directions: it overwrites them when reading and stores them when writing.
            if (!plazas.Anyadir(TPlazaDefensa{})) {
                return 1;
            }
        }
    }
    for (auto* nodo = plazas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TPlazaDefensa& plaza = nodo->elemento;
        if (SerializarPunto(archivo, &plaza.punto) != 0 ||
            SerializarFinito(archivo, &plaza.rumbo) != 0 ||
            archivo->SerializarEntero32(&plaza.idTropa) != 0 ||
            archivo->SerializarEntero32(&plaza.idEstructura) != 0) {
            return 1;
        }
    }
    return 0;
}
