/*
 * Runs a village conquest as a small phase machine over one owned group of troops. Init looks up
 * the village and creates the group, PonerRuta supplies the route, and Start sends the group
 * marching. Update then moves the phase on: arrival leads either to a wait, which Reanudar or
 * Entrar ends, or straight to the entry. The entry finishes the tactic once the group is idle and
 * no enemy holds the village. Movement orders go through the group, whose power is read back on
 * each running update and aborts the tactic when it drops below 1.
 */
#include "ai/tactics/TacticaConquistaPueblo2.h"

#include <new>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaBatallon.h"
#include "base/Archivo.h"
#include "defs/TiposTropa.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

const char kNombreConquistaPueblo[] = "CTacticaConquistaPueblo2";

// How the route is walked: from its first waypoint on, looking 25 cells ahead, by direct steps.
constexpr int32_t kSinPuntoInicialRuta = -1;
constexpr int32_t kAnticipacionRuta = 25;
// The weight a centurion takes on the protect side.
constexpr float kPesoCenturion = 2.0f;

// The village of the structure, or null for another kind of structure.
const CPueblo* ComoPueblo(const CEstructura* estructura) {
    // The class code is compared before the cast, because static_cast checks nothing at run time.
    // A null structure gives null, so callers can pass a lookup result straight in.
    return estructura && estructura->DarClaseEstructura() == kCodigoClasePueblo
               ? static_cast<const CPueblo*>(estructura)
               : nullptr;
}

}  // namespace

CTacticaConquistaPueblo2::~CTacticaConquistaPueblo2() {
    // Virtual dispatch no longer reaches derived classes inside a destructor, so the call names
    // this class outright. It has to run here, while the group and route pointers still exist.
    CTacticaConquistaPueblo2::End();
}

const char* CTacticaConquistaPueblo2::GetName() const { return kNombreConquistaPueblo; }

// Returns 1 when the village is not found or the group cannot be made, calling End first in both
// cases. The base initialisation comes first because the lookups below read the world and brain it
// sets up.
int CTacticaConquistaPueblo2::Init(int32_t idPueblo, CCerebroIA* nuevoCerebro, bool esperarDado) {
    (void)CTactica::Init(nuevoCerebro);
    pueblo = idPueblo;
    civilizacion = DarCivilizacion();
    centuriones.Vaciar();
    delete ruta;
    ruta = nullptr;
    // Without its village the tactic has nowhere to march: the owner drops it.
    const CEstructura* estructura = BuscarEstructuraViva(mundo, pueblo);
    if (!estructura) {
        End();
        return 1;
    }
    // The entry point is taken once, here. It later serves as the arrival test in HaLlegado and as
    // the destination of EntrarEnPueblo.
    estructura->DarPuntoEntrada(&puntoReunion);
    // The nothrow form gives null instead of an exception when memory runs out, and the next test
    // handles that together with a failed group initialisation.
    batallon = new (std::nothrow) CBatallon();
    if (!batallon || batallon->Init(mundo, cerebro, civilizacion) != 0) {
        End();
        return 1;
    }
    potencia = 0;
    flagsDuenyo = 0;
    hayPuntoDuenyo = false;
    puntoDuenyo = TVector2D{0.0f, 0.0f};
    esperar = esperarDado;
    fase = FASE_CONQUISTA_SIN_EMPEZAR;
    return 0;
}

void CTacticaConquistaPueblo2::End() {
    if (!activa) {
        return;
    }
    TerminarBatallonPropio(&batallon);
    delete ruta;
    ruta = nullptr;
    CTactica::End();
}

void CTacticaConquistaPueblo2::PonerRuta(const CLista<TVector2D>& puntos) {
    // The old route is deleted before the new one is built, so if CrearDePuntos gives null the
    // tactic is left with no route, not with the previous one.
    delete ruta;
    ruta = CRuta::CrearDePuntos(puntos, RUTA_NORMAL);
    if (ruta) {
        (void)ruta->PonerNombre(kNombreRutaConquista);
    }
}

// Without a group the tactic still counts as running, but Update returns at once and the phase
// stays at marching.
bool CTacticaConquistaPueblo2::Start() {
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    fase = FASE_CONQUISTA_MARCHA;
    if (batallon) {
        // The group's movement keeps the troops attacking together on the way.
        if (CParejaBandosGrupo* pareja = batallon->DarParametros()) {
            pareja->PonerOpcion(PAREJA_ATAQUE_CONJUNTO, true);
        }
        MoverPorRuta();
        potencia = batallon->DarPotencia();
    }
    return true;
}

void CTacticaConquistaPueblo2::MoverPorRuta() {
    if (!batallon) {
        return;
    }
    const TActitudIA* actitud = cerebro ? cerebro->DarActitud() : nullptr;
    // Without a brain or an attitude the march falls back to defensive.
    const bool ofensiva = actitud && actitud->moverAPuebloOfensivo;
    batallon->RecorrerRuta(ruta, ofensiva ? E_ACTITUD_OFENSIVA : E_ACTITUD_DEFENSIVA,
                           kSinPuntoInicialRuta, kAnticipacionRuta, true);
    batallon->IniciarAccion();
}

void CTacticaConquistaPueblo2::Reanudar() {
    // Only a waiting group may be sent on, so a call in another phase cannot pull troops back out
    // of an entry under way.
    if (fase != FASE_CONQUISTA_ESPERA) {
        return;
    }
    MoverPorRuta();
    fase = FASE_CONQUISTA_MARCHA;
}

void CTacticaConquistaPueblo2::Entrar(bool enGuarnicion) {
    if (fase != FASE_CONQUISTA_MARCHA && fase != FASE_CONQUISTA_ESPERA) {
        return;
    }
    if (enGuarnicion) {
        EntrarEnGuarnicion();
    } else {
        EntrarEnPueblo();
    }
    // The phase advances even if the entry gave no order, for instance because the village is
    // gone. Update then decides from the group's state whether the conquest is over.
    fase = FASE_CONQUISTA_ENTRADA;
}

void CTacticaConquistaPueblo2::EntrarEnPueblo() { AtacarHacia(puntoReunion); }

void CTacticaConquistaPueblo2::EntrarEnGuarnicion() {
    const CEstructura* estructura = BuscarEstructuraViva(mundo, pueblo);
    if (!estructura || !batallon) {
        return;
    }
    const CPueblo* aldea = ComoPueblo(estructura);
    const CEstructura* guarnicion =
        aldea && civilizacion ? aldea->DarGuarnicionVisible(civilizacion->DarJugador()) : nullptr;
    // Falls back to the village itself when it has no garrison visible to this player, when the
    // structure is not a village or when no civilisation is set.
    if (guarnicion) {
        estructura = guarnicion;
    }
    // The position is copied so that moving it towards a cell the group can reach leaves the
    // structure alone. The result is ignored, and the attack is ordered either way.
    TVector2D destino = estructura->DarPosicion2D();
    (void)batallon->AcercarACasillaAccesible(&destino);
    AtacarHacia(destino);
}

void CTacticaConquistaPueblo2::AtacarHacia(const TVector2D& destino) {
    if (!batallon) {
        return;
    }
    // The targeting is set up before the move so that it already applies when the action starts. A
    // group without parameters still gets the move.
    if (CParejaBandosGrupo* pareja = batallon->DarParametros()) {
        pareja->PonerOpcion(PAREJA_TODOS_LOS_TIPOS, true);
        pareja->AnyadirTipoObjetivo("GUARNICION");
    }
    batallon->MoverPorRuta(destino, E_ACTITUD_OFENSIVA);
    batallon->IniciarAccion();
}

bool CTacticaConquistaPueblo2::HayTropaCercaDelPueblo() const {
    const CEstructura* estructura = BuscarEstructuraViva(mundo, pueblo);
    return estructura && batallon &&
           batallon->NumTropasCerca(estructura->DarPosicion2D(), kDistancia2CercaPueblo) > 0;
}

void CTacticaConquistaPueblo2::PriorizarCenturiones() {
    CParejaBandosGrupo* pareja = batallon ? batallon->DarParametros() : nullptr;
    if (!pareja) {
        return;
    }
    for (const auto* nodo = centuriones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        pareja->AnyadirTropaProteger(nodo->elemento, kPesoCenturion);
    }
}

void CTacticaConquistaPueblo2::AddTropa(int32_t idTropa, void* /*datos*/) {
    const CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa || !batallon) {
        return;
    }
    // The troop must join before the centurion step below, which asks the group for that member's
    // data. Without troop type definitions it stays an ordinary member.
    batallon->AnyadirTropa(idTropa);
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    if (!tipos || !tipos->TropaEnGrupo(tropa, "CENTURION")) {
        return;
    }
    (void)centuriones.Anyadir(idTropa);
    // The centurion is there to take the village, not to fight for it.
    if (CParejaBandosTropa* propios = batallon->DarDatosMiembro(idTropa)) {
        propios->PonerBitsPropios(PAREJA_TROPA_SIN_COMBATE | PAREJA_TROPA_PUEDE_HUIR, true);
    }
}

bool CTacticaConquistaPueblo2::QuitarTropa(int32_t idTropa) {
    return batallon && batallon->QuitarTropa(idTropa);
}

void CTacticaConquistaPueblo2::GetTropas(CLista<int32_t>* tropas) const {
    if (!batallon) {
        // Before a group exists the base class answers. Afterwards the group alone is asked, since
        // AddTropa puts the troops there.
        CTactica::GetTropas(tropas);
    } else if (tropas) {
        batallon->DarTropas(tropas, nullptr, 0, 0, 0, 0);
    }
}

bool CTacticaConquistaPueblo2::EstaCombatiendo() const {
    return batallon && batallon->HayAccionEnMarcha();
}

void CTacticaConquistaPueblo2::DebugDraw(IRenderContext* contexto) {
    if (batallon) {
        batallon->DebugDraw(contexto);
    }
}

// One member near the gathering point is enough, so stragglers do not hold up the rest. With a
// squared limit of 121, a troop 6 and 8 cells away counts (36 + 64 = 100), and one 8 and 9 away
// does not (145). The group must exist, which Update checks first.
bool CTacticaConquistaPueblo2::HaLlegado() const {
    return batallon->HaTerminadoAccion() ||
           batallon->NumTropasCerca(puntoReunion, kDistancia2ReunionConquista) > 0;
}

// False also when the structure is gone, is not a village or has no live holder, so an empty
// village counts as conquered.
bool CTacticaConquistaPueblo2::PuebloEnManoEnemiga() const {
    const CPueblo* aldea = ComoPueblo(BuscarEstructuraViva(mundo, pueblo));
    const CTropa* ocupante = aldea ? BuscarTropaViva(mundo, aldea->DarTropaRetenida()) : nullptr;
    return ocupante && SonCivilizacionesEnemigas(ocupante->DarCivilizacion(), civilizacion);
}

void CTacticaConquistaPueblo2::Update() {
    if (estado != E_BASE_RUN || !batallon) {
        return;
    }
    if (fase == FASE_CONQUISTA_MARCHA && HaLlegado()) {
        if (esperar) {
            fase = FASE_CONQUISTA_ESPERA;
        } else {
            // The tactic itself only heads for the village. Going against the garrison takes an
            // explicit Entrar(true).
            Entrar(false);
        }
    } else if (fase == FASE_CONQUISTA_ENTRADA && !batallon->HayAccionEnMarcha() && HaLlegado() &&
               !PuebloEnManoEnemiga()) {
        Finalizar();
    }
    // The group is updated after the phase step, so an order given above is already in place for
    // this same update, and the power read next reflects it.
    batallon->Update();
    potencia = batallon->DarPotencia();
    if (potencia < 1) {
        Abortar();
        // Set after Abortar, so that this value is the one left standing.
        viabilidad = E_NO_VIABLE;
    }
}

// The order of the fields is the record's layout for reading and writing alike. Moving or
// inserting one makes existing records unreadable.
int CTacticaConquistaPueblo2::SerializarGrupo(CArchivo* archivo,
                                              CContextoSerializacion* contexto) {
    int resultado = SerializarBatallonPropio(archivo, contexto, &batallon);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &puntoReunion);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&centuriones);
    }
    // Not guarded like the steps above: the helper receives the running result by address and can
    // report its own error through it.
    SerializarRutaPropia(archivo, contexto, &resultado, &ruta);
    return resultado;
}

int CTacticaConquistaPueblo2::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CTactica::Serialize(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        // The civilisation is a pointer and is not stored in this record, so loading fetches it
        // again once the base part has been read.
        civilizacion = DarCivilizacion();
    }
    SerializarSiOk32(archivo, contexto, &resultado, &pueblo);
    SerializarSiOk32(archivo, contexto, &resultado, &fase);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarGrupo(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0 && archivo->SerializarBool(&esperar) != 0) {
        resultado = 1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &potencia);
    SerializarSiOk32(archivo, contexto, &resultado, &flagsDuenyo);
    if (resultado == 0 && archivo->SerializarBool(&hayPuntoDuenyo) != 0) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &puntoDuenyo);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
