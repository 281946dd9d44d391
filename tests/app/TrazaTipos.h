#pragma once
// A trace of which kinds a game puts to work, for the tests that play the shipped games: every
// computer-player strategy, objective and tactic kind whose troops moved or fought under it (or
// hid, or sent their familiar out), the convoys that moved carts, every soldier base whose
// soldiers struck or were struck (a critter's, a village's villager's or a familiar's that moved;
// a meadow's grass struck or burning), every ability whose effect held a troop or a soldier (the
// run when a running troop paid for it; a passive one when its combat step changed a blow: a head
// shot's drain of its victim's mana, an outnumbered elite pikeman's lightened wound), every
// formation flag of a formation that was taken and moved or turned, and the machines' jobs: an
// assault tower docked and a defence tower's defenders striking from it.
//
// The trace watches the world once per tick from outside; the tactics tell it only when they
// start and go (IObservadorTacticas), as nothing lists them. It watches from its making to its
// end: make it before the mission loads.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/ParamsPareja.h"
#include "ai/tactics/ObservadorTacticas.h"
#include "ai/tactics/Tactica.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/Convoy.h"
#include "ai/objectives/ObjetivoMostrarRutaCarros.h"
#include "ai/tactics/TacticaAsaltoFortaleza.h"
#include "ai/tactics/TacticaCazaYCaptura.h"
#include "ai/tactics/TacticaDefensaFortaleza.h"
#include "ai/tactics/TacticaExploracionSeguir.h"
#include "ai/tactics/TacticaHuidaLista.h"
#include "ai/tactics/TacticaMostrarRutaCarros.h"
#include "ai/tactics/TacticaReclutarTropas.h"
#include "combat/CerebroFamiliar.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidadPiqueroElite.h"
#include "combat/actions/AccionCuracion.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "combat/actions/AccionKitCuracionExtra.h"
#include "troops/ControlTropa.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/FlagsFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/EnteCasilla.h"
#include "map/ZonaPradera.h"
#include "movement/Proyectil.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "base/Geometria.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace traza_tipos {

// Every kind the trace knows, as "<family> <name>", read from the code's own tables: the
// strategies, objectives and tactics by their type codes (the village watch, which only a saved
// game holds, left out), the convoy, the soldier bases and the abilities of the fixed names, the
// formation flags and the two machine jobs.
inline std::vector<std::string> TodosLosTipos() {
    std::vector<std::string> tipos;
    for (int32_t tipo = ESTRATEGIA_DEFENSIVA; tipo <= ESTRATEGIA_SCRIPT; tipo++) {
        const std::unique_ptr<CEstrategia> estrategia(CrearEstrategiaPorTipo(tipo));
        if (estrategia) {
            tipos.push_back(std::string("Estrategia ") + estrategia->GetName());
        }
    }
    for (int32_t tipo = 0; tipo < kNumTiposObjetivo; tipo++) {
        tipos.push_back(std::string("Objetivo ") + NombreTipoObjetivo(tipo));
    }
    for (int32_t tipo = 1; tipo <= kNumTiposTactica; tipo++) {
        const std::unique_ptr<CTactica> tactica(CrearTacticaPorTipo(tipo));
        if (tactica && tipo != TACTICA_VIGIA_PUEBLO) {
            tipos.push_back(std::string("Tactica ") + tactica->GetName());
        }
    }
    tipos.emplace_back("Convoy carros");
    const int finBases = DarIndiceNombreInterno(NombreInterno("PUEBLO"));
    for (int i = 0; i < finBases; i++) {
        tipos.push_back(std::string("Base ") + DarNombreInterno(i));
    }
    for (int i = DarIndiceNombreInterno(NombreInterno("PILUM")); i < kNumNombresInternos; i++) {
        tipos.push_back(std::string("Habilidad ") + DarNombreInterno(i));
    }
    for (int i = 0; i < DarNumeroFlagsFormacion(); i++) {
        tipos.push_back(std::string("Formacion ") + DarNombreFlagFormacion(i));
    }
    tipos.emplace_back("Maquina TORRE_ASALTO acoplada");
    tipos.emplace_back("Maquina TORRE_DEFENSA con defensores");
    return tipos;
}

// The troop pays mana of its own: it runs, holds an effect that costs by the tick or stands in a
// formation that costs. Only what strikes it lowers the mana of a troop that pays none.
inline bool PagaMana(const CTropa& tropa) {
    const CDefFormacion* formacion = tropa.DarFormacion();
    bool paga = tropa.EstaCorriendo() ||
                (formacion && (formacion->manaConsume != 0 || formacion->gastoMagia != 0));
    for (int32_t i = 0; i < tropa.DarNumEfectos() && !paga; i++) {
        const TDefHabilidad* habilidad = tropa.DarEfecto(i)->habilidad;
        paga = habilidad && (habilidad->gastoManaContinuoTropa.valor != 0.0f ||
                             habilidad->gastoManaContinuoUnidad.valor != 0.0f);
    }
    return paga;
}

class CTrazaTipos final : public IObservadorTacticas {
public:
    // The game's name goes with each kind it shows first.
    explicit CTrazaTipos(std::string partida) : partida(std::move(partida)) {
        PonerObservadorTacticas(this);
    }
    ~CTrazaTipos() override { PonerObservadorTacticas(nullptr); }
    CTrazaTipos(const CTrazaTipos&) = delete;
    CTrazaTipos& operator=(const CTrazaTipos&) = delete;

    void TacticaIniciada(CTactica* tactica) override { vivas.insert(tactica); }
    void TacticaDestruida(CTactica* tactica) override { vivas.erase(tactica); }

    // One look at the world after a tick: what changed since the last look.
    void Mirar(CMundo& mundo) {
        TFoto foto = Fotografiar(mundo);
        if (!primera) {
            Comparar(mundo, foto);
        }
        primera = false;
        anterior = std::move(foto);
    }

    // The kinds that acted, each with the game that showed it first.
    const std::map<std::string, std::string>& Actuaron() const { return actuaron; }
    bool Actuo(const std::string& tipo) const { return actuaron.count(tipo) > 0; }

private:
    struct TEstadoTropa {
        TVector2D posicion{};
        int32_t vida = 0;
        int32_t muertes = 0;
        int32_t idTropaObjetivo = -1;
        int32_t idEstructuraObjetivo = -1;
        int32_t civilizacion = -1;
        int32_t mana = 0;
        int32_t manaMaximo = 0;
        // The troop its attack behaviour fights, a shooter's mark.
        int32_t idObjetivoCombate = -1;
        bool corriendo = false;
        bool pagaMana = false;
        // At work where it stands: fighting, hidden or springing a surprise, or its familiar out.
        bool enFaena = false;
        float angulo = 0.0f;
    };
    struct TFoto {
        std::map<int32_t, TEstadoTropa> tropas;
        std::map<int32_t, int32_t> vidasUnidades;
        std::map<int32_t, int32_t> atacantesUnidades;
        std::map<int32_t, int32_t> vidasEstructuras;
        std::map<int32_t, TVector2D> critters;
    };

    static TFoto Fotografiar(CMundo& mundo) {
        TFoto foto;
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            for (CIteradorLista<CTropa*> it(&civilizaciones[i]->DarTropas()); !it.Terminado();
                 it.Siguiente()) {
                CTropa* tropa = it.DarElemento();
                foto.tropas[tropa->DarHandle()] = {
                    tropa->DarPosicion2D(), tropa->DarVida(), tropa->DarMuertesCausadas(),
                    tropa->DarIdTropaObjetivo(), tropa->DarIdEstructuraObjetivo(),
                    tropa->DarCivilizacion() ? tropa->DarCivilizacion()->DarIndice() : -1,
                    tropa->DarMana(), tropa->DarManaMaximo(),
                    tropa->DarComportamiento() ? tropa->DarComportamiento()->DarIdObjetivoActual()
                                               : -1,
                    tropa->EstaCorriendo(), PagaMana(*tropa),
                    EstaTropaCombatiendo(tropa) || tropa->EstaOcultaOSorprendiendo() ||
                        tropa->DarFamiliar() != nullptr,
                    tropa->DarAngulo()};
                for (CIteradorLista<CUnidad*> u(&tropa->DarUnidades()); !u.Terminado();
                     u.Siguiente()) {
                    foto.vidasUnidades[u.DarElemento()->DarHandle()] = u.DarElemento()->DarVida();
                    const CComportamientoUnidad* suyo = u.DarElemento()->DarComportamiento();
                    foto.atacantesUnidades[u.DarElemento()->DarHandle()] =
                        suyo ? suyo->DarNumAtacantes() : 0;
                }
            }
        }
        const CVectorDinamico<CEstructura*>& estructuras = mundo.DarMapa().DarEstructuras();
        for (int i = 0; i < estructuras.DarNumElementos(); i++) {
            foto.vidasEstructuras[estructuras[i]->DarHandle()] = estructuras[i]->DarVida();
        }
        for (const CCritter* critter : Critters(mundo)) {
            foto.critters[critter->DarHandle()] = critter->DarPosicion2D();
        }
        return foto;
    }

    // The world's critters and the villagers its villages send out.
    static std::vector<const CCritter*> Critters(CMundo& mundo) {
        std::vector<const CCritter*> critters;
        for (CIteradorLista<CCritter*> it(&mundo.DarCritters()); !it.Terminado(); it.Siguiente()) {
            critters.push_back(it.DarElemento());
        }
        CVectorDinamico<CEstructura*>& pueblos = mundo.DarMapa().DarPueblos();
        for (int i = 0; i < pueblos.DarNumElementos(); i++) {
            const auto* pueblo = dynamic_cast<const CPueblo*>(pueblos[i]);
            for (const auto* n = pueblo ? pueblo->DarAldeanos().DarCabeza() : nullptr; n;
                 n = n->siguiente) {
                critters.push_back(n->elemento->critter);
            }
        }
        return critters;
    }

    static bool VidaBajo(const std::map<int32_t, int32_t>& antes,
                         const std::map<int32_t, int32_t>& ahora, int32_t id) {
        const auto a = antes.find(id);
        const auto b = ahora.find(id);
        return a != antes.end() && (b == ahora.end() || b->second < a->second);
    }

    // A troop acted this tick when it moved, lost life or killed, or was at work where it stands.
    bool TropaActuo(int32_t id, const TFoto& foto) const {
        const auto a = anterior.tropas.find(id);
        const auto b = foto.tropas.find(id);
        if (a == anterior.tropas.end() || b == foto.tropas.end()) {
            return false;
        }
        const TEstadoTropa& antes = a->second;
        const TEstadoTropa& ahora = b->second;
        return antes.posicion.x != ahora.posicion.x || antes.posicion.z != ahora.posicion.z ||
               ahora.vida < antes.vida || ahora.muertes > antes.muertes || ahora.enFaena;
    }

    // The troop turned where it stands: a machine turning in place takes its turning formation.
    bool TropaGiro(int32_t id, const TFoto& foto) const {
        const auto a = anterior.tropas.find(id);
        const auto b = foto.tropas.find(id);
        return a != anterior.tropas.end() && b != foto.tropas.end() &&
               a->second.angulo != b->second.angulo;
    }

    void Anotar(const std::string& tipo) { actuaron.try_emplace(tipo, partida); }

    void Comparar(CMundo& mundo, const TFoto& foto) {
        MirarTacticas(mundo, foto);
        MirarObjetivos(mundo, foto);
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            for (CIteradorLista<CTropa*> it(&civilizaciones[i]->DarTropas()); !it.Terminado();
                 it.Siguiente()) {
                MirarTropa(mundo, *it.DarElemento(), foto);
            }
        }
        for (const CCritter* critter : Critters(mundo)) {
            const auto a = anterior.critters.find(critter->DarHandle());
            const TVector2D ahora = critter->DarPosicion2D();
            if (a != anterior.critters.end() && critter->DarDefUnidad() &&
                critter->DarDefUnidad()->base &&
                (a->second.x != ahora.x || a->second.z != ahora.z)) {
                Anotar(std::string("Base ") + critter->DarDefUnidad()->base);
            }
        }
        MirarPraderas(mundo);
    }

    // A meadow's grass acts when a cell of it is struck or burns: the cell then has an entity of
    // its own, whose hit points fall below the grass's.
    void MirarPraderas(CMundo& mundo) {
        CVectorDinamico<CZonaPradera*>& praderas = mundo.DarPraderas();
        for (int i = 0; i < praderas.DarNumElementos(); i++) {
            CZonaPradera* pradera = praderas[i];
            const TDefUnidad* def = pradera->DarDefinicion();
            CVectorDinamico<CEnteCasilla*>& entes = pradera->DarEntes();
            for (int e = 0; def && def->base && e < entes.DarNumElementos(); e++) {
                if (entes[e] && (entes[e]->DarVida() < entes[e]->DarVidaInicial() ||
                                 entes[e]->EstaArdiendo())) {
                    Anotar(std::string("Base ") + def->base);
                }
            }
        }
    }

    void MirarTacticas(CMundo& mundo, const TFoto& foto) {
        for (CTactica* tactica : vivas) {
            if (tactica->DarMundo() != &mundo) {
                continue;
            }
            CLista<int32_t> tropas;
            TropasDe(*tactica, &tropas);
            if (Recluto(*tactica, foto)) {
                Anotar(std::string("Tactica ") + tactica->GetName());
                AnotarEstrategia(tactica->DarCivilizacion());
            }
            for (CIteradorLista<int32_t> it(&tropas); !it.Terminado(); it.Siguiente()) {
                if (!TropaActuo(it.DarElemento(), foto)) {
                    continue;
                }
                Anotar(std::string("Tactica ") + tactica->GetName());
                AnotarEstrategia(tactica->DarCivilizacion());
                if (tactica->GetTipo() == TACTICA_MOSTRAR_RUTA_CARROS &&
                    EsCarro(mundo, it.DarElemento())) {
                    Anotar("Convoy carros");
                }
            }
        }
    }

    // The tactic's troops; a flight keeps its leader and its followers apart from them, a
    // shadowing tactic its shadow, and the tactics that answer no troops hold them in their
    // carts, squads or roles.
    static void TropasDe(const CTactica& tactica, CLista<int32_t>* tropas) {
        tactica.GetTropas(tropas);
        if (const auto* seguir = dynamic_cast<const CTacticaExploracionSeguir*>(&tactica)) {
            tropas->AnyadirAlFinal(seguir->DarSombra());
        }
        if (const auto* huida = dynamic_cast<const CTacticaHuidaLista*>(&tactica)) {
            tropas->AnyadirAlFinal(huida->DarLider());
            for (const auto* nodo = huida->DarSeguidores().DarCabeza(); nodo; nodo = nodo->siguiente) {
                tropas->AnyadirAlFinal(nodo->elemento);
            }
        }
        if (const auto* carros = dynamic_cast<const CTacticaMostrarRutaCarros*>(&tactica)) {
            TropasDeCarros(*carros, tropas);
        }
        if (const auto* caza = dynamic_cast<const CTacticaCazaYCaptura*>(&tactica)) {
            for (const auto& escuadra : caza->DarEscuadras()) {
                CLista<int32_t> propias;
                if (escuadra.batallon) {
                    escuadra.batallon->DarTropas(&propias, nullptr, 0, 0, 0, 0);
                }
                for (const auto* nodo = propias.DarCabeza(); nodo; nodo = nodo->siguiente) {
                    tropas->AnyadirAlFinal(nodo->elemento);
                }
            }
        }
        if (const auto* asalto = dynamic_cast<const CTacticaAsaltoFortaleza*>(&tactica)) {
            for (int32_t rol = 0; rol < kNumRolesAsalto; rol++) {
                for (const auto* nodo = asalto->DarRol(TRolAsalto(rol)).DarCabeza(); nodo;
                     nodo = nodo->siguiente) {
                    tropas->AnyadirAlFinal(nodo->elemento);
                }
            }
        }
        if (const auto* defensa = dynamic_cast<const CTacticaDefensaFortaleza*>(&tactica)) {
            for (int32_t rol = 0; rol < kNumRolesDefensa; rol++) {
                for (const TTropaDefensa& tropa : defensa->DarLista(rol)) {
                    tropas->AnyadirAlFinal(tropa.idTropa);
                }
            }
        }
    }

    // Every cart of the column and its guards.
    static void TropasDeCarros(const CTacticaMostrarRutaCarros& carros, CLista<int32_t>* tropas) {
        for (const auto* nodo = carros.DarConvoyes().DarCabeza(); nodo; nodo = nodo->siguiente) {
            tropas->AnyadirAlFinal(nodo->elemento->DarIdCarro());
            const CColumnaConvoy& columna = nodo->elemento->DarColumna();
            for (int32_t i = 0; i < columna.DarNumGuardias(); i++) {
                tropas->AnyadirAlFinal(columna.DarGuardia(i)->idTropa);
            }
        }
    }

    // A recruiter's work is the troops of its source side that came over to its side this tick
    // within its radius of the recruiter.
    bool Recluto(const CTactica& tactica, const TFoto& foto) const {
        const auto* reclutar = dynamic_cast<const CTacticaReclutarTropas*>(&tactica);
        const CCivilizacion* propia = reclutar ? reclutar->DarCivilizacion() : nullptr;
        CMundo* mundo = reclutar ? reclutar->DarMundo() : nullptr;
        CEnte* reclutador = propia && mundo && reclutar->DarReclutador()[0] != '\0'
                                ? BuscarEntePorNombre(mundo, reclutar->DarReclutador())
                                : nullptr;
        if (!reclutador) {
            return false;
        }
        TVector2D centro{};
        reclutador->DarPosicion(nullptr, &centro, nullptr);
        const float radio2 = reclutar->DarRadio() * reclutar->DarRadio();
        for (const auto& [id, ahora] : foto.tropas) {
            const auto antes = anterior.tropas.find(id);
            if (antes != anterior.tropas.end() &&
                antes->second.civilizacion == reclutar->DarCivilizacionOrigen() &&
                ahora.civilizacion == propia->DarIndice() &&
                DistanciaPlano2(ahora.posicion, centro) < radio2) {
                return true;
            }
        }
        return false;
    }

    void MirarObjetivos(CMundo& mundo, const TFoto& foto) {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            const CEstrategia* estrategia = civilizaciones[i]->DarEstrategia();
            if (!estrategia) {
                continue;
            }
            for (const CObjetivo* objetivo : estrategia->DarObjetivos()) {
                for (const int32_t id : TropasDeObjetivo(*objetivo)) {
                    if (TropaActuo(id, foto)) {
                        Anotar(std::string("Objetivo ") + NombreTipoObjetivo(objetivo->GetTipo()));
                        AnotarEstrategia(civilizaciones[i]);
                    }
                }
            }
        }
    }

    // The objective's troops; the cart convoy's are its column's carts and guards.
    static std::vector<int32_t> TropasDeObjetivo(const CObjetivo& objetivo) {
        std::vector<int32_t> tropas = objetivo.DarTropas();
        const auto* convoy = dynamic_cast<const CObjetivoMostrarRutaCarros*>(&objetivo);
        if (convoy && convoy->DarColumna()) {
            CLista<int32_t> carros;
            TropasDeCarros(*convoy->DarColumna(), &carros);
            for (const auto* nodo = carros.DarCabeza(); nodo; nodo = nodo->siguiente) {
                tropas.push_back(nodo->elemento);
            }
        }
        return tropas;
    }

    void AnotarEstrategia(const CCivilizacion* civilizacion) {
        if (civilizacion && civilizacion->DarEstrategia()) {
            Anotar(std::string("Estrategia ") + civilizacion->DarEstrategia()->GetName());
        }
    }

    static bool EsCarro(CMundo& mundo, int32_t idTropa) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(idTropa);
        const CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
        return tropa && tropa->DarDefUnidad() &&
               tropa->DarDefUnidad()->base == NombreInterno("CARRO");
    }

    // The troop's blow landed this tick: it killed, or the troop or structure it aims at lost
    // life.
    bool Golpeo(int32_t idTropa, const TFoto& foto) const {
        const auto a = anterior.tropas.find(idTropa);
        const auto b = foto.tropas.find(idTropa);
        if (a == anterior.tropas.end() || b == foto.tropas.end()) {
            return false;
        }
        if (b->second.muertes > a->second.muertes) {
            return true;
        }
        const auto blancoAntes = anterior.tropas.find(a->second.idTropaObjetivo);
        const auto blancoAhora = foto.tropas.find(a->second.idTropaObjetivo);
        if (blancoAntes != anterior.tropas.end() &&
            (blancoAhora == foto.tropas.end() ||
             blancoAhora->second.vida < blancoAntes->second.vida)) {
            return true;
        }
        return a->second.idEstructuraObjetivo >= 0 &&
               VidaBajo(anterior.vidasEstructuras, foto.vidasEstructuras,
                        a->second.idEstructuraObjetivo);
    }

    // The soldier's carrier is a defence tower: a carried soldier holds its carrier structure's
    // id (the structure a village binds its soldiers to is another one).
    static bool EnTorreDefensa(CMundo& mundo, const CUnidad& unidad) {
        CEnte* ente = unidad.DarIdEstructuraObjetivo() >= 0
                          ? mundo.DarTablaEntes().BuscarHandle(unidad.DarIdEstructuraObjetivo())
                          : nullptr;
        const CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
        return estructura && estructura->DarDefEstructura() &&
               estructura->DarDefEstructura()->tipo == NombreInterno("TORRE_DEFENSA");
    }

    void MirarTropa(CMundo& mundo, CTropa& tropa, const TFoto& foto) {
        const bool movio = TropaActuo(tropa.DarHandle(), foto);
        if ((movio || TropaGiro(tropa.DarHandle(), foto)) && tropa.DarFormacion()) {
            for (int i = 0; i < DarNumeroFlagsFormacion(); i++) {
                if (tropa.DarFormacion()->flags & DarValorFlagFormacion(i)) {
                    Anotar(std::string("Formacion ") + DarNombreFlagFormacion(i));
                }
            }
        }
        MirarHabilidades(tropa);
        if (PagoCarrera(tropa.DarHandle(), foto)) {
            Anotar("Habilidad FISICO");
        }
        if (DrenoMana(tropa, foto)) {
            Anotar("Habilidad ATAQUE_CABEZA");
        }
        if (tropa.DarOcupacion() && tropa.DarOcupacion()->PuenteAbierto()) {
            Anotar("Maquina TORRE_ASALTO acoplada");
        }
        const bool golpeo = Golpeo(tropa.DarHandle(), foto);
        // A medic's step is a heal, a priest's its ability's action, a familiar's its errand.
        const bool accion = tropa.DarHabilidadAccion() != nullptr || Curo(tropa, foto);
        const bool familiar = dynamic_cast<const CCerebroFamiliar*>(tropa.DarCerebro()) != nullptr;
        for (CIteradorLista<CUnidad*> it(&tropa.DarUnidades()); !it.Terminado(); it.Siguiente()) {
            const CUnidad& unidad = *it.DarElemento();
            for (int32_t e = 0; e < unidad.DarNumEfectos(); e++) {
                AnotarHabilidad(unidad.DarEfecto(e)->habilidad);
            }
            const TDefUnidad* def = unidad.DarDefUnidad();
            if (golpeo && EnTorreDefensa(mundo, unidad)) {
                Anotar("Maquina TORRE_DEFENSA con defensores");
            }
            const bool golpeada =
                VidaBajo(anterior.vidasUnidades, foto.vidasUnidades, unidad.DarHandle());
            if (def && def->base && (golpeo || golpeada || accion || (familiar && movio))) {
                Anotar(std::string("Base ") + def->base);
            }
            if (golpeada && Defendido(unidad, foto)) {
                Anotar("Habilidad DEFENSA_INFERIORIDAD");
            }
        }
    }

    // The troop ran through the tick and paid the run's mana for it: the run has no effect
    // entry, its cost is what it does.
    bool PagoCarrera(int32_t idTropa, const TFoto& foto) const {
        const auto a = anterior.tropas.find(idTropa);
        const auto b = foto.tropas.find(idTropa);
        return a != anterior.tropas.end() && b != foto.tropas.end() && a->second.corriendo &&
               b->second.corriendo && b->second.mana < a->second.mana;
    }

    // A head shot drained its victim: the troop can use "ATAQUE_CABEZA", and the troop it fought
    // before or after the tick lost life and mana, paying no mana of its own and losing no soldier
    // (a soldier's death takes his share of the mana).
    bool DrenoMana(const CTropa& tropa, const TFoto& foto) const {
        const auto a = anterior.tropas.find(tropa.DarHandle());
        const auto b = foto.tropas.find(tropa.DarHandle());
        if (a == anterior.tropas.end() || b == foto.tropas.end() ||
            !tropa.PuedeUsarHabilidadPorNombre(NombreInterno("ATAQUE_CABEZA"), -1)) {
            return false;
        }
        const auto drenada = [&](int32_t id) {
            const auto antes = anterior.tropas.find(id);
            const auto ahora = foto.tropas.find(id);
            return antes != anterior.tropas.end() && ahora != foto.tropas.end() &&
                   !antes->second.pagaMana && !ahora->second.pagaMana &&
                   ahora->second.manaMaximo == antes->second.manaMaximo &&
                   ahora->second.vida < antes->second.vida &&
                   ahora->second.mana < antes->second.mana;
        };
        return drenada(a->second.idObjetivoCombate) || drenada(b->second.idObjetivoCombate);
    }

    // An elite pikeman's behaviour took a share of the blow he was struck by: before and after
    // it, the number of his attackers named a "DEFENSA_INFERIORIDAD" modifier other than 1.
    bool Defendido(const CUnidad& unidad, const TFoto& foto) const {
        const TDefHabilidad* defensa = BuscarDefHabilidad(NombreInterno("DEFENSA_INFERIORIDAD"));
        if (!defensa ||
            !dynamic_cast<const CComportamientoUnidadPiqueroElite*>(unidad.DarComportamiento())) {
            return false;
        }
        const auto escala = [&](const std::map<int32_t, int32_t>& atacantes) {
            const auto n = atacantes.find(unidad.DarHandle());
            return n != atacantes.end() && n->second >= 1 &&
                   n->second <= defensa->modificadores.DarNumElementos() &&
                   defensa->modificadores[n->second - 1] != 1.0f;
        };
        return escala(anterior.atacantesUnidades) && escala(foto.atacantesUnidades);
    }

    // The troop's healing action raised its patient's hit points this tick; the heal's ability
    // acted.
    bool Curo(CTropa& tropa, const TFoto& foto) {
        const CAccion* accion = tropa.DarControl().DarAccion();
        const auto* curacion = dynamic_cast<const CAccionCuracion*>(accion);
        if (!curacion) {
            return false;
        }
        const auto a = anterior.tropas.find(curacion->DarIdObjetivo());
        const auto b = foto.tropas.find(curacion->DarIdObjetivo());
        if (a == anterior.tropas.end() || b == foto.tropas.end() ||
            b->second.vida <= a->second.vida) {
            return false;
        }
        Anotar(dynamic_cast<const CAccionKitCuracionExtra*>(accion)
                   ? "Habilidad KIT_CURACION_EXTRA"
                   : "Habilidad CURACION_RAPIDA");
        return true;
    }

    // The abilities active on the troop, the one whose action it runs and the effects it holds;
    // and the net that holds it.
    void MirarHabilidades(const CTropa& tropa) {
        const CVectorDinamico<TDefHabilidad*>& propias = tropa.DarHabilidades();
        for (int i = 0; i < propias.DarNumElementos(); i++) {
            if (tropa.TieneHabilidadActivaDef(propias[i])) {
                AnotarHabilidad(propias[i]);
            }
        }
        AnotarHabilidad(tropa.DarHabilidadAccion());
        // Some ability actions never mark themselves in progress: their action is their use.
        const CControlTropa& control = tropa.DarControl();
        const auto* accion = dynamic_cast<const CAccionHabilidadBase*>(control.DarAccion());
        if (accion && control.AccionIniciada()) {
            AnotarHabilidad(accion->DarHabilidad());
        }
        for (int32_t i = 0; i < tropa.DarNumEfectos(); i++) {
            AnotarHabilidad(tropa.DarEfecto(i)->habilidad);
        }
        // A net's thrower holds no ability in progress: the net shows where it holds its catch.
        if (tropa.EstaAtrapada() && tropa.DarProyectil()->DarHabilidad()) {
            Anotar(std::string("Habilidad ") + tropa.DarProyectil()->DarHabilidad());
        }
    }

    void AnotarHabilidad(const TDefHabilidad* habilidad) {
        if (habilidad && habilidad->nombre) {
            Anotar(std::string("Habilidad ") + habilidad->nombre);
        }
    }

    std::string partida;
    std::set<CTactica*> vivas;
    TFoto anterior;
    bool primera = true;
    std::map<std::string, std::string> actuaron;
};

}  // namespace traza_tipos
