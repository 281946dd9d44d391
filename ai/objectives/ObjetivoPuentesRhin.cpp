/*
 * Runs an AI objective that fights for a bridge, from set-up through each game step to saving and
 * loading. Init finds the structure and makes the first tactic, troops come in through
 * TropaAnyadida, and Comenzar starts the tactic. Each Update weighs both sides near the bridge,
 * asks for reinforcements if a request window allows it, steps the tactic and may swap it for
 * another. Init resets the settings, so SetParam has to come after it.
 */
#include "ai/objectives/ObjetivoPuentesRhin.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/ObjetivoRefuerzo.h"
#include "ai/objectives/ObjetivoTacticaScript.h"
#include "ai/objectives/TacticaPorTipo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaAtacarPorPuente.h"
#include "ai/tactics/TacticaBerserk.h"
#include "ai/tactics/TacticaEscabullirse.h"
#include "base/Archivo.h"
#include "base/GestorMemoria.h"
#include "defs/LecturaDefiniciones.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "script/ValorScript.h"
#include "structures/Andamio.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "world/ConsultasMundo.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Scripts give times in seconds while the fields hold steps: the default period of 900 steps is 60
// seconds and the default window of 300 is 20.
constexpr int32_t kPasosPorSegundo = 15;
// Half the side, in map cells, of the square around the bridge whose forces are weighed.
constexpr float kLadoZonaPuente = 20.0f;
// What the attack asks for once nobody in its group can build the bridge.
constexpr int32_t kPotenciaSinConstructores = 10000;
// AgruparTropasCercanas' own radius.
constexpr float kRadioCumulosPorDefecto = -1.0f;

// Powers are summed in 64 bits and cut to the 32-bit range here, so a sum of 3,000,000,000 becomes
// 2,147,483,647 instead of wrapping to a negative power.
int32_t SumaAcotada(int64_t suma) {
    return static_cast<int32_t>(std::clamp<int64_t>(suma, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The enemy outweighs the own side by more than the advantage.
bool Supera(int32_t enemiga, int32_t propia, float ventaja) {
    // Strictly greater: with an advantage of 2.0 and 200 own power, an enemy power of 400 does not
    // outweigh it and 401 does.
    return static_cast<float>(enemiga) > static_cast<float>(propia) * ventaja;
}

// The numeric settings scripts tune: seconds become steps.
struct TParametroEntero {
    const char* nombre;
    // A pointer to member lets one static table serve all instances. The fields it names are
    // private, so the table has to stay inside a member function.
    int32_t CObjetivoPuentesRhin::*campo;
    int32_t factor;
};

// Makes a tactic and runs its Init with the arguments, taken by value. Null stands for a failed
// allocation as well as a non-zero Init; in the second case the unique_ptr frees the tactic again.
template <class T, class... A>
std::unique_ptr<CTactica> TacticaIniciada(A... argumentos) {
    std::unique_ptr<T> tactica(new (std::nothrow) T);
    if (!tactica || tactica->Init(argumentos...) != 0) {
        return nullptr;
    }
    return tactica;
}

}  // namespace

// End leaves early on an objective that is not active, yet such an objective may still own a group
// name, so the name is released here as well.
CObjetivoPuentesRhin::~CObjetivoPuentesRhin() {
    CObjetivoPuentesRhin::End();
    LiberarGrupoPrioritario();
}

// Also drops a tactic and name left from earlier use. With ticksSiguienteVentana at 0, the first
// step that needs help can open a window at once.
void CObjetivoPuentesRhin::PonerValoresPorDefecto() {
    tactica.reset();
    LiberarGrupoPrioritario();
    puntoPuente = TVector2D{};
    puntoTactica = TVector2D{};
    terminado = false;
    potenciaPropia = 0;
    potenciaEnemiga = 0;
    ventajaPedirRefuerzos = 1.5f;
    ventajaEnemigaHuir = 2.0f;
    maxPotRefuerzo = 100000;
    minPeriodoRefuerzos = 900;
    maxPeriodoRefuerzos = 900;
    vecesPedirRefuerzos = 100;
    duracionVez = 300;
    potenciaRestante = 100000;
    ticksVentana = 0;
    ticksSiguienteVentana = 0;
}

void CObjetivoPuentesRhin::LiberarGrupoPrioritario() {
    ::Liberar(grupoPrioritario);
    grupoPrioritario = nullptr;
}

int CObjetivoPuentesRhin::Init(CCerebroIA* nuevoCerebro, const TVector2D& lugar) {
    const int resultado = CObjetivo::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    PonerValoresPorDefecto();
    CMundo* mundo = DarMundo();
    const CEstructura* estructura = nullptr;
    if (mundo) {
        CMapaLogico& mapa = mundo->DarMapa();
        // A bridge still being built is a scaffold, so that is looked for first; a scaffold for
        // anything else is passed over for the structure under the point.
        const CAndamio* andamio = mapa.BuscarAndamioEnPosicion(lugar);
        estructura = andamio && andamio->ConstruyePuente()
                         ? andamio
                         : mapa.DarEstructuraBajoPunto(lugar, -1);
    }
    if (estructura) {
        puntoPuente = estructura->DarPosicion2D();
        puntoTactica = puntoPuente;
        tactica = NuevaTactica(TACTICA_ATACAR_POR_PUENTE);
    }
    if (!tactica) {
        End();
        return 1;
    }
    return 0;
}

void CObjetivoPuentesRhin::End() {
    if (!EstaActivo()) {
        return;
    }
    tactica.reset();
    LiberarGrupoPrioritario();
    CObjetivo::End();
}

void CObjetivoPuentesRhin::Comenzar() {
    if (!tactica) {
        return;
    }
    tactica->Start();
    puntoTactica = puntoPuente;
    if (tactica->GetTipo() == TACTICA_ATACAR_POR_PUENTE) {
        const TVector2D& acceso =
            static_cast<const CTacticaAtacarPorPuente*>(tactica.get())->DarPuntoAcceso();
        // An attack that had no troop to find its way with leaves its access point at the
        // origin, which is no place to send reinforcements to.
        if (acceso.x != 0.0f || acceso.z != 0.0f) {
            puntoTactica = acceso;
        }
    }
}

bool CObjetivoPuentesRhin::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    if (tactica) {
        tactica->AddTropa(idTropa, nullptr);
    }
    return true;
}

void CObjetivoPuentesRhin::TropaQuitada(int32_t idTropa) {
    if (tactica) {
        tactica->QuitarTropa(idTropa);
    }
}

// --- the step ---

void CObjetivoPuentesRhin::Update() {
    CObjetivo::Update();
    // DecidirTactica sets terminado at the end of a step, so the objective finishes one step after
    // the bridge is found built.
    if (terminado) {
        Finalizar();
    } else {
        PonerEstado(E_BASE_RUN);
    }
    // Has to come before the request and the choice of tactic, which would otherwise act on the
    // last step's balance.
    CalcularPotencias();
    PasoRefuerzos();
    if (tactica) {
        tactica->Update();
        DecidirTactica();
    }
}

void CObjetivoPuentesRhin::CalcularPotencias() {
    potenciaPropia = 0;
    potenciaEnemiga = 0;
    CMundo* mundo = DarMundo();
    CCerebroIA* cerebro = DarCerebro();
    // Without a world or a brain both powers stay 0, which asks for nothing and does not count as
    // outweighed.
    if (!mundo || !cerebro) {
        return;
    }
    CMapaLogico& mapa = mundo->DarMapa();
    TVector2D minimo =
        CrearVector2D(puntoPuente.x - kLadoZonaPuente, puntoPuente.z - kLadoZonaPuente);
    TVector2D maximo =
        CrearVector2D(puntoPuente.x + kLadoZonaPuente, puntoPuente.z + kLadoZonaPuente);
    mapa.AjustarPunto(&minimo);
    mapa.AjustarPunto(&maximo);
    const auto enZona = [&](const TVector2D& punto) {
        return punto.x > minimo.x && punto.x < maximo.x && punto.z > minimo.z &&
               punto.z < maximo.z;
    };
    const CCivilizacion* propia = cerebro->DarCivilizacion();
    CListaEntes cercanos;
    mapa.BuscarTropasEnRadio(puntoPuente, &cercanos, kLadoZonaPuente);
    int64_t suma = 0;
    for (const auto* nodo = cercanos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = nodo->elemento ? nodo->elemento->ComoTropa() : nullptr;
        const CCivilizacion* civilizacion = tropa ? tropa->DarCivilizacion() : nullptr;
        if (civilizacion && enZona(tropa->DarPosicion2D()) &&
            CivilizacionesAliadas(civilizacion, propia)) {
            suma += PotenciaTropa(tropa);
        }
    }
    potenciaPropia = SumaAcotada(suma);
    suma = 0;
    if (const CMemoriaIA* memoria = cerebro->DarMemoria()) {
        for (const TInfoTropaVista& vista : memoria->DarTropasVistas()) {
            if (enZona(vista.posicion)) {
                suma += vista.potencia;
            }
        }
    }
    potenciaEnemiga = SumaAcotada(suma);
}

void CObjetivoPuentesRhin::PasoRefuerzos() {
    // Counts down without a floor. A value below 1 means a new window is due, and it stays due
    // until a request opens one.
    ticksSiguienteVentana--;
    if (ticksVentana > 0) {
        ticksVentana--;
    }
    // An open window lets requests go on after the first one. With 300 steps, the opening step and
    // the 299 after it can ask, all drawing on the same budget.
    const bool enVentana = ticksVentana > 0;
    // vecesPedirRefuerzos counts windows, not single requests: at 0 this method opens no new one,
    // though a window already open runs on.
    const bool tocaVentana = ticksSiguienteVentana < 1 && vecesPedirRefuerzos > 0;
    if (!DarPuedePedirRefuerzos() || !(enVentana || tocaVentana)) {
        return;
    }
    // The power missing for the wanted ratio: enemy 400, ratio 1.5 and own 200 give 400 * 1.5 -
    // 200 = 400. At zero or less nothing is asked and no window is spent.
    const int32_t deseada = TruncarFloatScript(static_cast<float>(potenciaEnemiga) *
                                                   ventajaPedirRefuerzos -
                                               static_cast<float>(potenciaPropia));
    if (deseada > 0) {
        PedirRefuerzos(deseada);
    }
}

// Makes at most one swap a step. CambiarTactica destroys the tactic that the local pointer ataque
// refers to, so nothing may read that pointer after the call.
void CObjetivoPuentesRhin::DecidirTactica() {
    const bool superados = Supera(potenciaEnemiga, potenciaPropia, ventajaEnemigaHuir);
    switch (tactica->GetTipo()) {
        case TACTICA_ATACAR_POR_PUENTE: {
            const auto* ataque = static_cast<const CTacticaAtacarPorPuente*>(tactica.get());
            if (ataque->PuenteConstruido()) {
                terminado = true;
                return;
            }
            if (ataque->SinConstructores()) {
                // This request skips the checks in PasoRefuerzos, but the amount is still cut to
                // the window's budget and reduced by what is already on its way.
                PedirRefuerzos(kPotenciaSinConstructores);
            }
            if (superados) {
                CambiarTactica(TACTICA_ESCABULLIRSE);
            }
            return;
        }
        case TACTICA_ESCABULLIRSE:
            // Contact is tested before the balance, so engaged troops charge even if the enemy no
            // longer outweighs them. Only a group with nobody engaged returns to the attack.
            if (static_cast<const CTacticaEscabullirse*>(tactica.get())->PorcentajeEnganchadas() >
                0) {
                CambiarTactica(TACTICA_BERSERK);
            } else if (!superados) {
                CambiarTactica(TACTICA_ATACAR_POR_PUENTE);
            }
            return;
        case TACTICA_BERSERK:
            if (static_cast<const CTacticaBerserk*>(tactica.get())->HaTerminadoAccion()) {
                CambiarTactica(TACTICA_ESCABULLIRSE);
            }
            return;
        default:
            return;
    }
}

// The tactic comes back initialised but without troops and not started; the caller sees to both.
// An unknown type gives null.
std::unique_ptr<CTactica> CObjetivoPuentesRhin::NuevaTactica(int32_t tipo) const {
    switch (tipo) {
        case TACTICA_ATACAR_POR_PUENTE:
            return TacticaIniciada<CTacticaAtacarPorPuente>(DarCerebro(), puntoPuente);
        case TACTICA_ESCABULLIRSE:
            return TacticaIniciada<CTacticaEscabullirse>(DarCerebro());
        case TACTICA_BERSERK:
            return TacticaIniciada<CTacticaBerserk>(DarCerebro());
        default:
            return nullptr;
    }
}

void CObjetivoPuentesRhin::CambiarTactica(int32_t tipo) {
    if (!tactica || tactica->GetTipo() == tipo) {
        return;
    }
    // Made before the old tactic is touched, so that on failure the current one carries on with
    // its troops.
    std::unique_ptr<CTactica> nueva = NuevaTactica(tipo);
    if (!nueva) {
        return;
    }
    CLista<int32_t> tropas;
    tactica->GetTropas(&tropas);
    // The old group lets its troops go before the new one takes them.
    tactica.reset();
    nueva->AnyadirTropas(&tropas, nullptr);
    nueva->Start();
    tactica = std::move(nueva);
}

// --- reinforcements ---

void CObjetivoPuentesRhin::PedirRefuerzos(int32_t cantidad) {
    // With no window open, this request opens one and pays for it: one of the allowed windows is
    // used up even if nothing can be sent below.
    if (ticksVentana <= 0) {
        ticksVentana = duracionVez;
        potenciaRestante = maxPotRefuerzo;
        vecesPedirRefuerzos--;
        ticksSiguienteVentana = minPeriodoRefuerzos;
        // With equal bounds, as by default, the wait is exactly the minimum and no random number
        // is drawn.
        if (minPeriodoRefuerzos < maxPeriodoRefuerzos) {
            ticksSiguienteVentana += AleatorioEntero(maxPeriodoRefuerzos - minPeriodoRefuerzos);
        }
    }
    cantidad = std::min(cantidad, potenciaRestante);
    TVector2D referencia = puntoTactica;
    if (TieneTropasVivas()) {
        CentroTropas(&referencia);
    }
    TPuntoRefuerzo punto;
    punto.x = referencia.x;
    punto.z = referencia.z;
    const int32_t enCamino = PotenciaRefuerzos(punto, nullptr);
    // Candidatas and EnviarRefuerzo use the brain and the strategy without checking them, so both
    // must be known by here.
    if (enCamino >= cantidad || !DarCerebro() || !DarCerebro()->DarEstrategia()) {
        return;
    }
    int32_t disponible = 0;
    const std::vector<int32_t> candidatas = Candidatas(&disponible);
    // If 400 is wanted and 150 is on its way, 250 remain. Candidates worth 200 in total all go in
    // one reinforcement; out of 600, clusters are picked until 250 is covered.
    cantidad -= enCamino;
    int32_t enviada = disponible;
    if (cantidad >= disponible) {
        // Also with no candidate: the empty reinforcement aborts itself, the window counts.
        EnviarRefuerzo(candidatas, punto);
    } else {
        enviada = EnviarPorCumulos(candidatas, cantidad, punto);
    }
    // Only whole troops are sent, so the clusters can overshoot the budget; the floor keeps the
    // remainder from going negative.
    potenciaRestante = std::max(potenciaRestante - enviada, 0);
}

std::vector<int32_t> CObjetivoPuentesRhin::Candidatas(int32_t* potencia) const {
    *potencia = 0;
    std::vector<int32_t> ids;
    CMundo* mundo = DarMundo();
    CDatosIAMision* datos = mundo && grupoPrioritario ? mundo->DarDatosIA() : nullptr;
    const TGrupoTropas* grupo =
        datos ? datos->DarRegistroGrupos().BuscarGrupo(grupoPrioritario) : nullptr;
    // No name set, no AI data or no group of that name: the list is empty and the power 0.
    if (!grupo) {
        return ids;
    }
    const CGestorTropasIA* gestor = DarCerebro()->DarGestorTropas();
    int64_t suma = 0;
    for (const auto* nodo = grupo->tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const int32_t id = nodo->elemento;
        const CTropa* tropa = BuscarTropaViva(mundo, id);
        if (!tropa || TieneTropa(id) || std::find(ids.begin(), ids.end(), id) != ids.end()) {
            continue;
        }
        const CObjetivo* duenyo = gestor ? gestor->DarObjetivoDeTropa(id) : nullptr;
        // Troops already travelling as a reinforcement stay out, or each request in a window could
        // pull them into a new one. Troops of other kinds of objective remain candidates.
        if (duenyo && duenyo->GetTipo() == OBJETIVO_REFUERZO) {
            continue;
        }
        ids.push_back(id);
        suma += PotenciaTropa(tropa);
    }
    *potencia = SumaAcotada(suma);
    return ids;
}

int32_t CObjetivoPuentesRhin::EnviarPorCumulos(const std::vector<int32_t>& candidatas,
                                               int32_t cantidad, const TPuntoRefuerzo& punto) {
    CListaTropas tropas;
    for (int32_t id : candidatas) {
        if (CTropa* tropa = BuscarTropaViva(DarMundo(), id)) {
            tropas.Anyadir(tropa);
        }
    }
    CGruposTropas cumulos;
    AgruparTropasCercanas(&tropas, &cumulos, kRadioCumulosPorDefecto);
    OrdenarGruposPorDistancia(&cumulos, puntoPuente);
    int32_t enviada = 0;
    // Each cluster that yields troops travels as its own reinforcement. To cover 250 from clusters
    // of two and three troops worth 100 each, the first sends 200, 50 remain, and the second sends
    // one troop; 300 is returned.
    for (const auto* nodo = cumulos.DarCabeza(); nodo && cantidad > 0; nodo = nodo->siguiente) {
        std::vector<int32_t> ids;
        int32_t potencia = 0;
        for (const auto* miembro = nodo->elemento->DarCabeza(); miembro && potencia < cantidad;
             miembro = miembro->siguiente) {
            const int32_t potenciaTropa = PotenciaTropa(miembro->elemento);
            if (potenciaTropa > 0) {
                ids.push_back(miembro->elemento->DarHandle());
                potencia += potenciaTropa;
            }
        }
        if (!ids.empty()) {
            EnviarRefuerzo(ids, punto);
            cantidad -= potencia;
            enviada += potencia;
        }
    }
    LiberarListaDeListas(&cumulos);
    return enviada;
}

void CObjetivoPuentesRhin::EnviarRefuerzo(const std::vector<int32_t>& ids,
                                          const TPuntoRefuerzo& punto) {
    CCerebroIA* cerebro = DarCerebro();
    auto* refuerzo = CrearObjetivoClase<CObjetivoRefuerzo>(cerebro, DarId(), punto, 0);
    if (!refuerzo) {
        return;
    }
    CGestorTropasIA* gestor = cerebro->DarGestorTropas();
    // The troops have to be in before Preparar, which aborts an empty reinforcement, and Preparar
    // has to precede Comenzar, which gives no move order until the running substate is set.
    for (int32_t id : ids) {
        if (gestor) {
            gestor->AsignarTropa(id, refuerzo, true);
        }
        static_cast<void>(refuerzo->AnyadirTropa(id, nullptr));
    }
    refuerzo->Preparar();
    refuerzo->Comenzar();
    cerebro->DarEstrategia()->AnyadirObjetivo(refuerzo, true);
}

// --- parameters ---

int CObjetivoPuentesRhin::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                   size_t tamMensaje) {
    if (!TieneClave(valores, cuenta)) {
        return CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
    }
    static constexpr TParametroEntero kEnteros[] = {
        {"MaxPotRefuerzo", &CObjetivoPuentesRhin::maxPotRefuerzo, 1},
        {"MinPeriodoRefuerzos", &CObjetivoPuentesRhin::minPeriodoRefuerzos, kPasosPorSegundo},
        {"MaxPeriodoRefuerzos", &CObjetivoPuentesRhin::maxPeriodoRefuerzos, kPasosPorSegundo},
        {"VecesPedirRefuerzos", &CObjetivoPuentesRhin::vecesPedirRefuerzos, 1},
        {"DuracionVez", &CObjetivoPuentesRhin::duracionVez, kPasosPorSegundo},
    };
    const char* clave = valores[0].DarTexto();
    const bool hayNumero = cuenta >= 2 && valores[1].DarTipo() == SCRIPT_FLOAT;
    for (const TParametroEntero& parametro : kEnteros) {
        if (std::strcmp(clave, parametro.nombre) == 0) {
            if (!hayNumero) {
                return ParametrosIncorrectos(mensaje, tamMensaje);
            }
            // Truncated before the factor is applied, so 2.9 seconds become 2 and then 30 steps.
            this->*parametro.campo = TruncarFloatScript(valores[1].DarFloat()) * parametro.factor;
            return 0;
        }
    }
    float* ventaja = std::strcmp(clave, "VentajaQuieroPedirRefuerzos") == 0 ? &ventajaPedirRefuerzos
                     : std::strcmp(clave, "VentajaEnemigaHuir") == 0      ? &ventajaEnemigaHuir
                                                                          : nullptr;
    if (ventaja) {
        if (!hayNumero) {
            return ParametrosIncorrectos(mensaje, tamMensaje);
        }
        *ventaja = valores[1].DarFloat();
        return 0;
    }
    if (std::strcmp(clave, "GrupoPrioritario") == 0) {
        if (cuenta < 2 || valores[1].DarTipo() != SCRIPT_STRING) {
            return ParametrosIncorrectos(mensaje, tamMensaje);
        }
        // Copied before the old name is released, so a value that points at the current name can
        // still be read.
        char* copia = DuplicarTexto(valores[1].DarTexto());
        LiberarGrupoPrioritario();
        grupoPrioritario = copia;
        return 0;
    }
    return CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
}

// --- the record ---

int CObjetivoPuentesRhin::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = AbrirRegistro(archivo, contexto, MARCO_ANTES);
    if (resultado == 0) resultado = SerializarTacticaPorTipo(archivo, contexto, &tactica);
    if (resultado == 0) resultado = SerializarPunto(archivo, &puntoPuente);
    if (resultado == 0) resultado = SerializarPunto(archivo, &puntoTactica);
    SerializarSiOk32(archivo, contexto, &resultado, &potenciaPropia);
    SerializarSiOk32(archivo, contexto, &resultado, &potenciaEnemiga);
    if (resultado == 0) resultado = archivo->SerializarBool(&terminado);
    SerializarFinitosSiOk(archivo, &resultado, {&ventajaPedirRefuerzos, &ventajaEnemigaHuir});
    for (int32_t* campo : {&maxPotRefuerzo, &minPeriodoRefuerzos, &maxPeriodoRefuerzos,
                           &vecesPedirRefuerzos, &duracionVez}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SerializarTexto(archivo, contexto, &resultado, &grupoPrioritario);
    // The countdowns and the remaining budget are kept too, so a loaded objective goes on inside
    // the same window.
    for (int32_t* campo : {&ticksSiguienteVentana, &potenciaRestante, &ticksVentana}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // Only a failed load clears up, as half-read data must not be used; a failed save leaves the
    // live objective as it was.
    if (resultado != 0 && !archivo->Escribiendo()) {
        tactica.reset();
        LiberarGrupoPrioritario();
    }
    return resultado;
}
