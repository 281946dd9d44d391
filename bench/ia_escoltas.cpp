// Escorts, cart convoys and the computer players' tactics on a 256 x 256 world of open ground
// with the sample definitions:
// - one escort update: a troop walking a square loop guarded by 4 archer and 4 pikemen troops,
//   timed alone once the guard has taken its places and follows;
// - one step of a column of 3 carts, each with a guard ahead and behind, led along a route ahead
//   of the guided side's troops, timed alone from the column's start;
// - the logic step of 8 computer players, each with a village management, an exploration, a
//   launch attack, a patrol and an escort tactic: one world step with the tactics' updates, and
//   one without them, so the tactics' share of the step is the difference. Both run the same 300
//   steps from the tactics' start, so that they cover the same stretch of play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Banco.h"
#include "MisionMuestraBanco.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RegistroRutas.h"
#include "ai/groups/Convoy.h"
#include "ai/groups/Escolta.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/tactics/TacticaEscoltar.h"
#include "ai/tactics/TacticaExploracion3.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "ai/tactics/TacticaMostrarRutaCarros.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "base/GestorMemoria.h"
#include "base/Lista.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "defs/TiposTropa.h"
#include "orders/Aleatorio.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

using Reloj = std::chrono::steady_clock;

constexpr int kLado = 256;
constexpr int kUnidades = 12;
constexpr uint32_t kSemilla = 4120;
// The sides' part of the map: four columns and two rows.
constexpr float kAnchoLado = 64.0f;
constexpr float kAltoLado = 128.0f;

struct TTipoBanco {
    const char* tipo;
    const char* formacion;
};

// What a side of a race fields. The sample races have no pikemen: melee types stand in for them in
// the group the escort recruits its pikemen from, and light foot fills its archers' group.
struct TRazaBanco {
    const char* raza;
    TTipoBanco escoltado;
    TTipoBanco arquero;
    TTipoBanco piquero;
    TTipoBanco explorador;
    TTipoBanco ataque;
    TTipoBanco patrulla;
};
constexpr TRazaBanco kRomanos = {"Romanos",
                                 {"EQUITE", "EQUITE_COLUMNA"},
                                 {"VELITE", "VELITE_DEFAULT"},
                                 {"LEGIONARIO", "LEGIONARIO_DEFAULT"},
                                 {"EXPLORADOR_ROMANO", "EXPLORADOR_ROMANO_DEFAULT"},
                                 {"EQUITE", "EQUITE_LINEA"},
                                 {"EQUITE", "EQUITE_CUNYA"}};
constexpr TRazaBanco kBarbaros = {"Barbaros",
                                  {"JINETE_GERMANO", "JINETE_GERMANO_COLUMNA"},
                                  {"HACHERO_GERMANO", "HACHERO_GERMANO_DEFAULT"},
                                  {"GUERRERO_GALO", "GUERRERO_GALO_DEFAULT"},
                                  {"JINETE_GERMANO", "JINETE_GERMANO_CUNYA"},
                                  {"JINETE_GERMANO", "JINETE_GERMANO_LINEA"},
                                  {"JINETE_GERMANO", "JINETE_GERMANO_CUNYA"}};
const TRazaBanco& RazaLado(int lado) { return lado % 2 == 0 ? kRomanos : kBarbaros; }

// The race's troop types list the unit type in the named group (made on first use), once: the
// sides of a race share them. False when a record cannot be made.
bool PonerEnGrupo(CDefTipoTropa* tipos, const char* nombre, const char* unidad) {
    TDefUnidad* definicion = BuscarDefUnidad(unidad);
    if (!tipos || !definicion) {
        return false;
    }
    CGrupoTipoTropa* grupo = tipos->BuscarGrupo(nombre);
    if (!grupo) {
        grupo = CrearDefinicion<CGrupoTipoTropa>();
        if (!grupo) {
            return false;
        }
        std::snprintf(grupo->nombre, sizeof(grupo->nombre), "%s", nombre);
        if (tipos->AnyadirGrupo(grupo) != 0) {
            DestruirDefinicion(grupo);
            return false;
        }
    }
    for (const auto* nodo = grupo->unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->unidad == definicion) {
            return true;
        }
    }
    // The entry is the group's once listed.
    auto* entrada = CrearDefinicion<TUnidadTipoTropa>();
    if (!entrada) {
        return false;
    }
    entrada->unidad = definicion;
    entrada->cantidad = 1;
    entrada->grupo = grupo;
    if (!grupo->unidades.Anyadir(entrada)) {
        DestruirDefinicion(entrada);
        return false;
    }
    return true;
}

// The world with its path planners and the mission AI data, and hostile computer sides, each
// with a defensive strategy and its brain, Romans and Barbarians in turn. It owns the tactics,
// escorts and cart columns made on it and ends them before the world goes.
class CEscenarioEscoltas {
public:
    explicit CEscenarioEscoltas(int numLados) {
        PonerSemillaAleatorio(kSemilla);
        listo = DarGestorMemoria().Init(true) == 0 && banco::CargarDefinicionesMuestra() &&
                mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                mundo->PrepararCaminos() == 0 && PonerDatosIA();
        for (int j = 0; listo && j < numLados; j++) {
            listo = NuevoLado(j);
        }
    }
    ~CEscenarioEscoltas() {
        tacticas.clear();
        escolta.reset();
        mundo.reset();
        LiberarDefiniciones();
        LiberarFormaciones();
        DarGestorMemoria().End();
    }
    CEscenarioEscoltas(const CEscenarioEscoltas&) = delete;
    CEscenarioEscoltas& operator=(const CEscenarioEscoltas&) = delete;

    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }
    // Every side sees through its own map from now on.
    void Ver() { banco::VerPorMapasBanco(*mundo); }

    CTropa* Tropa(int lado, const TTipoBanco& tipo, float x, float z) {
        CTropa* tropa = mundo->CrearTropa(lados[size_t(lado)].civilizacion, 0.0f,
                                          CrearVector3(x, 0.0f, z), kUnidades, tipo.tipo,
                                          tipo.formacion, false);
        listo = listo && tropa != nullptr;
        return tropa;
    }
    // A route of the world's bank through the points, each a walked node.
    CRuta* Ruta(int32_t id, const std::vector<TVector2D>& puntos, TModoRuta modo) {
        CRegistroRutas* registro = mundo->DarRegistroRutas();
        CRuta* ruta = registro ? registro->NuevaRuta() : nullptr;
        listo = listo && ruta != nullptr;
        if (!ruta) {
            return nullptr;
        }
        ruta->PonerId(id);
        ruta->PonerModo(modo);
        int32_t i = 0;
        for (const TVector2D& punto : puntos) {
            listo = listo && ruta->AnyadirNodo(TNodoRuta{i, kTipoNodoGoto, i, punto, 0}) == 0;
            i++;
        }
        ruta->PonerNumNodos(i);
        registro->PonerNumRutasLeidas(registro->DarNumRutas());
        return ruta;
    }
    // The troop walks the route from its nearest node on.
    void Seguir(CTropa* tropa, CRuta* ruta) {
        listo = listo && tropa && ruta &&
                tropa->DarCerebro()->SeguirRuta(ruta, 1, -1.0f, nullptr, nullptr, nullptr, 0,
                                                nullptr) == 0;
    }
    // The troop on its square loop of that half side around (x, z), and its guard of 4 archer
    // and 4 pikemen troops in two rows to the south; the escort recruits them.
    CTropa* Escoltado(int lado, float x, float z, float radio) {
        const TRazaBanco& raza = RazaLado(lado);
        for (int i = 0; i < 4; i++) {
            (void)Tropa(lado, raza.arquero, x - 12.0f + 8.0f * float(i), z - radio - 14.0f);
            (void)Tropa(lado, raza.piquero, x - 12.0f + 8.0f * float(i), z - radio - 8.0f);
        }
        CTropa* escoltado = Tropa(lado, raza.escoltado, x - radio, z - radio);
        const float oeste = x - radio;
        const float este = x + radio;
        const float sur = z - radio;
        const float norte = z + radio;
        CRuta* lazo = Ruta(NuevoIdRuta(),
                           {CrearVector2D(oeste, sur), CrearVector2D(este, sur),
                            CrearVector2D(este, norte), CrearVector2D(oeste, norte)},
                           RUTA_CICLICA);
        Seguir(escoltado, lazo);
        return escoltado;
    }

    // A village on the map at (x, z) with the side's garrison beside it, held by the side's troop
    // inside it; null when it cannot be made. Its AI record comes from the analysis every village
    // gets (CompletarPueblos).
    CPueblo* Pueblo(int lado, float x, float z) {
        // Each of its own name: the world finds structures by name.
        const std::string sufijo = std::to_string(lado);
        auto* pueblo = new CPueblo;
        if (pueblo->Init(CrearVector3(x, 0.0f, z), 0.0f, "PUEBLO_GALO", ("Aldea" + sufijo).c_str(),
                         mundo.get(), -1, -1, -1, nullptr, "PUEBLO_GALO1") != 0) {
            delete pueblo;
            listo = false;
            return nullptr;
        }
        // Listed, the map owns it.
        if (mundo->DarMapa().AnyadirPueblo(pueblo) <= 0) {
            listo = false;
            return nullptr;
        }
        auto* guarnicion = new CGuarnicion;
        if (guarnicion->Init(CrearVector3(x + 0.5f, 0.0f, z + 6.5f), 0.0f, "GUARNICION",
                             ("Guarnicion" + sufijo).c_str(), mundo.get(), true) != 0) {
            delete guarnicion;
            listo = false;
            return nullptr;
        }
        if (mundo->DarMapa().AnyadirEstructuraPropia(guarnicion) <= 0) {
            listo = false;
            return nullptr;
        }
        guarnicion->PonerCivilizacion(Civilizacion(lado));
        guarnicion->HacerConocidaPorTodos();
        pueblo->PonerIdEnlazada(guarnicion->DarHandle());
        if (CTropa* dentro = Tropa(lado, RazaLado(lado).piquero, x, z + 3.0f)) {
            pueblo->EntrarTropa(dentro->DarHandle());
        }
        return pueblo;
    }
    // Every village on the map gets its AI record.
    void AnalizarPueblos() {
        CDatosIAMapa* datos = mundo->DarDatosIA()->DarDatosMapa();
        listo = listo && datos;
        if (datos) {
            datos->CompletarPueblos("");
        }
    }

    void Paso() { mundo->Actualizar(); }
    void ActualizarTacticas() {
        for (auto& tactica : tacticas) {
            tactica->Update();
        }
    }
    // The tactic joins the side's, started when it is to be; listo falls when it does not start.
    template <class T>
    T* Anyadir(std::unique_ptr<T> tactica, bool arrancar = true) {
        T* suya = tactica.get();
        listo = listo && (!arrancar || suya->Start());
        tacticas.push_back(std::move(tactica));
        return suya;
    }

    CMundo& Mundo() { return *mundo; }
    CCivilizacion* Civilizacion(int lado) const { return lados[size_t(lado)].civilizacion; }
    CCerebroIA* Cerebro(int lado) const { return lados[size_t(lado)].cerebro; }
    void Fallar() { listo = false; }

    std::unique_ptr<CEscolta> escolta;

private:
    struct TLado {
        CCivilizacion* civilizacion = nullptr;
        CCerebroIA* cerebro = nullptr;  // the strategy's
    };

    bool PonerDatosIA() {
        auto* datos = new CDatosIAMision;
        if (datos->Init(mundo.get(), "") != 0) {
            delete datos;
            return false;
        }
        mundo->PonerDatosIA(datos);
        return true;
    }
    bool NuevoLado(int j) {
        const TRazaBanco& raza = RazaLado(j);
        TLado lado;
        // Each of its own name: structures name their owner.
        const std::string nombre = "Lado" + std::to_string(j);
        lado.civilizacion = mundo->CrearCivilizacion(nombre.c_str(), raza.raza, j, "HUMANA");
        auto* estrategia = new CEstrategiaDefensiva;
        if (!lado.civilizacion || estrategia->Init(mundo.get()) != 0) {
            delete estrategia;
            return false;
        }
        lado.civilizacion->PonerJugador(j);
        lado.civilizacion->PonerEstrategia(estrategia, 1);
        estrategia->IniciarCerebro();
        lado.cerebro = estrategia->DarCerebro();
        lados.push_back(lado);
        return lado.cerebro &&
               PonerEnGrupo(lado.cerebro->DarDefTipoTropa(), "ARQUEROS", raza.arquero.tipo) &&
               PonerEnGrupo(lado.cerebro->DarDefTipoTropa(), "PIQUEROS", raza.piquero.tipo);
    }
    int32_t NuevoIdRuta() { return ++ultimaRuta; }

    std::unique_ptr<CMundo> mundo = std::make_unique<CMundo>();
    std::vector<TLado> lados;
    std::vector<std::unique_ptr<CTactica>> tacticas;
    int32_t ultimaRuta = 0;
    bool listo = false;
};

// Runs the timed body once per iteration, after the untimed world step: the body's own span is
// the iteration's time. The counter "recorrido" is how far the troop walked meanwhile, so that a
// run that measured a halted march shows.
template <class F>
void TiempoManual(benchmark::State& state, CEscenarioEscoltas& escenario, const CTropa& tropa,
                  F&& cuerpo) {
    TVector2D previo = tropa.DarCentroUnidades();
    double recorrido = 0.0;
    for (auto _ : state) {
        escenario.Paso();
        const auto antes = Reloj::now();
        cuerpo();
        state.SetIterationTime(std::chrono::duration<double>(Reloj::now() - antes).count());
        const TVector2D punto = tropa.DarCentroUnidades();
        recorrido += std::hypot(double(punto.x - previo.x), double(punto.z - previo.z));
        previo = punto;
    }
    state.counters["recorrido"] = recorrido;
}

// --- the escort update ---

constexpr int kTicksColocacion = 600;

void BM_EscoltaActualizar(benchmark::State& state) {
    CEscenarioEscoltas escenario(1);
    CTropa* escoltado = escenario.Escoltado(0, 128.0f, 128.0f, 30.0f);
    escenario.Ver();
    escenario.escolta = std::make_unique<CEscolta>();
    CEscolta& escolta = *escenario.escolta;
    if (!escoltado || escolta.Init(&escenario.Mundo()) != 0) {
        escenario.Fallar();
    } else {
        escolta.PonerIdEscoltado(escoltado->DarHandle());
        if (escolta.PonerCerebro(escenario.Cerebro(0)) != 0) {
            escenario.Fallar();
        }
    }
    // Measured on the march: the guard in place and following first.
    const auto colocada = [&] {
        return escolta.DarGrupo().DarNumGuardias() == 8 &&
               escolta.DarSeguidor().DarEstado() == ST_SEGUIDOR_SIGUIENDO_ESCOLTA;
    };
    for (int i = 0; i < kTicksColocacion && !colocada(); i++) {
        escenario.Paso();
        escolta.Actualizar();
    }
    if (!colocada()) {
        escenario.Fallar();
    }
    if (!escenario.Listo(state)) {
        return;
    }
    TiempoManual(state, escenario, *escoltado, [&] { escolta.Actualizar(); });
    if (escolta.DarGrupo().DarNumGuardias() != 8 || !escolta.EstaActiva()) {
        state.SkipWithError("the escort lost its guard");
    }
}
BENCHMARK(BM_EscoltaActualizar)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

// --- the convoy step ---

constexpr int kCarros = 3;
constexpr float kFilaCarros = 128.0f;
constexpr float kPasoCarros = 24.0f;
// The sample races have no carts: light infantry stands in.
constexpr TTipoBanco kCarro = {"VELITE", "VELITE_DEFAULT"};

// The guided side, of the carts' player, and the column of 3 carts on a route east that bends
// north-east; the guided troops walk the route ahead of the carts.
void BM_ConvoyPaso(benchmark::State& state) {
    CEscenarioEscoltas escenario(1);
    CCivilizacion* guiada =
        escenario.Mundo().CrearCivilizacion("Guiada", "Romanos", 0, "HUMANA");
    if (!guiada) {
        escenario.Fallar();
    }
    std::vector<TVector2D> puntos;
    for (int i = 0; i < 7; i++) {
        puntos.push_back(CrearVector2D(kPasoCarros * float(i + 1), kFilaCarros));
    }
    for (int i = 1; i <= 5; i++) {
        puntos.push_back(CrearVector2D(168.0f + 12.0f * float(i), kFilaCarros + 12.0f * float(i)));
    }
    CRuta* ruta = escenario.Ruta(1, puntos, RUTA_NORMAL);
    auto tactica = std::make_unique<CTacticaMostrarRutaCarros>();
    if (guiada && tactica->Init(escenario.Cerebro(0), guiada) != 0) {
        escenario.Fallar();
    }
    // Carts on the route's nodes from x 72 back, each guard about on its place in the column.
    const CTropa* cabeza = nullptr;
    for (int i = 0; i < kCarros; i++) {
        const float x = kPasoCarros * float(kCarros - i);
        CTropa* carro = escenario.Tropa(0, kCarro, x, kFilaCarros);
        CTropa* delante = escenario.Tropa(0, kRomanos.piquero, x + 3.5f, kFilaCarros);
        CTropa* detras = escenario.Tropa(0, kRomanos.arquero, x - 3.5f, kFilaCarros);
        cabeza = cabeza ? cabeza : carro;
        CLista<int32_t> guardias;
        if (!carro || !delante || !detras || !guardias.Anyadir(delante->DarHandle()) ||
            !guardias.Anyadir(detras->DarHandle()) ||
            tactica->AnyadirConvoy(carro->DarHandle(), &guardias, ruta) != 0) {
            escenario.Fallar();
        }
    }
    // Two guided troops on the route ahead of the column.
    for (int i = 0; i < 2 && guiada; i++) {
        CTropa* tropa = escenario.Mundo().CrearTropa(
            guiada, 0.0f, CrearVector3(110.0f + 16.0f * float(i), 0.0f, kFilaCarros), kUnidades,
            kRomanos.piquero.tipo, kRomanos.piquero.formacion, false);
        if (!tropa) {
            escenario.Fallar();
        }
        escenario.Seguir(tropa, ruta);
    }
    escenario.Ver();
    CTacticaMostrarRutaCarros* carros = escenario.Anyadir(std::move(tactica));
    if (!cabeza || !escenario.Listo(state)) {
        return;
    }
    TiempoManual(state, escenario, *cabeza, [&] { carros->Update(); });
    if (carros->DarConvoyes().DarNumElementos() != kCarros) {
        state.SkipWithError("a cart was lost");
    }
}
BENCHMARK(BM_ConvoyPaso)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

// --- the computer players' logic step ---

constexpr int kLados = 8;
constexpr int kTicksPaso = 300;

// Side j's part of the map: column j % 4, row j / 4. Its escort loops in the south of it, its
// patrol walks the middle to and fro, its village stands in the north with its scout beside it
// and the 2 troops of its management's group before it, and its attack group of 3
// troops stands at its edge away from its neighbour j ^ 1, sent against that neighbour's attack
// group (remembered by the brain): the two cross both parts and meet half way.
struct TParteLado {
    float x0;
    float z0;
};
TParteLado ParteLado(int lado) {
    return {kAnchoLado * float(lado % 4), kAltoLado * float(lado / 4)};
}

std::vector<CTropa*> TropasAtaque(CEscenarioEscoltas& escenario, int lado) {
    const TParteLado parte = ParteLado(lado);
    const float x = parte.x0 + (lado % 2 == 0 ? 8.0f : kAnchoLado - 8.0f);
    std::vector<CTropa*> tropas;
    for (int i = 0; i < 3; i++) {
        tropas.push_back(
            escenario.Tropa(lado, RazaLado(lado).ataque, x, parte.z0 + 96.0f + 8.0f * float(i)));
    }
    return tropas;
}

// The world of the logic step and what its end is checked by: the escorts and the attacks.
struct TPasoLogico {
    std::unique_ptr<CEscenarioEscoltas> escenario;
    std::vector<const CPueblo*> pueblos;
    std::vector<const CTacticaGestionPueblo2*> gestiones;
    std::vector<const CTacticaEscoltar*> escoltas;
    std::vector<const CTacticaLanzarAtaque*> ataques;
};

// Each of a side's tactics, made and started; a failure marks the world not ready.
void PonerGestionPueblo(TPasoLogico& paso, int lado) {
    CEscenarioEscoltas& escenario = *paso.escenario;
    const TParteLado parte = ParteLado(lado);
    auto gestion = std::make_unique<CTacticaGestionPueblo2>();
    const CPueblo* pueblo = paso.pueblos[size_t(lado)];
    if (!pueblo || gestion->Init(&escenario.Mundo(), escenario.Civilizacion(lado),
                                 escenario.Cerebro(lado), pueblo->DarHandle(), -1) != 0) {
        escenario.Fallar();
    }
    for (int i = 0; i < 2; i++) {
        const float x = parte.x0 + 24.0f + 16.0f * float(i);
        if (CTropa* tropa = escenario.Tropa(lado, RazaLado(lado).ataque, x, parte.z0 + 92.0f)) {
            gestion->AddTropa(tropa->DarHandle(), nullptr);
        }
    }
    paso.gestiones.push_back(escenario.Anyadir(std::move(gestion)));
}

void PonerExploracion(CEscenarioEscoltas& escenario, int lado) {
    const TParteLado parte = ParteLado(lado);
    auto exploracion = std::make_unique<CTacticaExploracion3>();
    CTropa* explorador =
        escenario.Tropa(lado, RazaLado(lado).explorador, parte.x0 + 12.0f, parte.z0 + 122.0f);
    if (exploracion->Init(escenario.Cerebro(lado)) != 0 || !explorador) {
        escenario.Fallar();
    } else {
        exploracion->AddTropa(explorador->DarHandle(), nullptr);
    }
    escenario.Anyadir(std::move(exploracion));
}

void PonerPatrulla(CEscenarioEscoltas& escenario, int lado) {
    const TParteLado parte = ParteLado(lado);
    auto patrulla = std::make_unique<CTacticaPatrullarGrupo>();
    CRuta* ronda = escenario.Ruta(100 + lado,
                                  {CrearVector2D(parte.x0 + 10.0f, parte.z0 + 74.0f),
                                   CrearVector2D(parte.x0 + 54.0f, parte.z0 + 74.0f),
                                   CrearVector2D(parte.x0 + 54.0f, parte.z0 + 86.0f)},
                                  RUTA_PING_PONG);
    if (!ronda || patrulla->Init(escenario.Cerebro(lado), ronda, 0) != 0) {
        escenario.Fallar();
    }
    for (int i = 0; i < 2; i++) {
        const float x = parte.x0 + 10.0f + 8.0f * float(i);
        if (CTropa* tropa = escenario.Tropa(lado, RazaLado(lado).patrulla, x, parte.z0 + 74.0f)) {
            patrulla->AddTropa(tropa->DarHandle(), nullptr);
        }
    }
    escenario.Anyadir(std::move(patrulla));
}

void PonerAtaque(TPasoLogico& paso, int lado, const std::vector<std::vector<CTropa*>>& ataques) {
    CEscenarioEscoltas& escenario = *paso.escenario;
    CCerebroIA* cerebro = escenario.Cerebro(lado);
    auto ataque = std::make_unique<CTacticaLanzarAtaquePunto>();
    if (ataque->Init(&escenario.Mundo(), escenario.Civilizacion(lado), cerebro, 0, 0) != 0) {
        escenario.Fallar();
    }
    for (CTropa* tropa : ataques[size_t(lado)]) {
        ataque->AddTropa(tropa->DarHandle(), nullptr);
    }
    for (CTropa* enemiga : ataques[size_t(lado ^ 1)]) {
        TInfoTropaVista vista;
        RellenarInfoTropaVista(&vista, enemiga);
        cerebro->DarMemoria()->DarTropasVistas().push_back(vista);
    }
    paso.ataques.push_back(escenario.Anyadir(std::move(ataque)));
}

// The escort recruits as it is made; it has no start of its own.
void PonerEscolta(TPasoLogico& paso, int lado) {
    CEscenarioEscoltas& escenario = *paso.escenario;
    const TParteLado parte = ParteLado(lado);
    auto escoltar = std::make_unique<CTacticaEscoltar>();
    CTropa* escoltado = escenario.Escoltado(lado, parte.x0 + 32.0f, parte.z0 + 40.0f, 14.0f);
    if (!escoltado ||
        escoltar->Init(&escenario.Mundo(), escoltado, kComposicionPiquerosYArqueros,
                       escenario.Cerebro(lado)) != 0 ||
        !escoltar->DarEscolta()) {
        escenario.Fallar();
    }
    paso.escoltas.push_back(escenario.Anyadir(std::move(escoltar), false));
}

// The 8 sides with their troops first (every attack group made before any brain remembers
// one), then their tactics, started.
TPasoLogico EscenarioPaso() {
    TPasoLogico paso{std::make_unique<CEscenarioEscoltas>(kLados), {}, {}, {}, {}};
    std::vector<std::vector<CTropa*>> ataques;
    for (int j = 0; j < kLados; j++) {
        ataques.push_back(TropasAtaque(*paso.escenario, j));
        const TParteLado parte = ParteLado(j);
        paso.pueblos.push_back(paso.escenario->Pueblo(j, parte.x0 + 32.0f, parte.z0 + 108.0f));
    }
    paso.escenario->AnalizarPueblos();
    paso.escenario->Ver();
    for (int j = 0; j < kLados; j++) {
        PonerGestionPueblo(paso, j);
        PonerExploracion(*paso.escenario, j);
        PonerPatrulla(*paso.escenario, j);
        PonerAtaque(paso, j, ataques);
        PonerEscolta(paso, j);
    }
    return paso;
}

// What the run ended with: "guardias", the escorts' guards (8 a side while no guard falls),
// "ataques", the attacks still running, and "pueblos", the villages their side still holds; a
// run whose tactics all stopped measured an idle world.
void ContarFinal(benchmark::State& state, const TPasoLogico& paso) {
    int guardias = 0;
    for (const CTacticaEscoltar* escoltar : paso.escoltas) {
        const auto* escolta = static_cast<const CEscolta*>(escoltar->DarEscolta());
        guardias += escolta ? escolta->DarGrupo().DarNumGuardias() : 0;
    }
    int activos = 0;
    for (const CTacticaLanzarAtaque* ataque : paso.ataques) {
        activos += ataque->EstaActiva() ? 1 : 0;
    }
    int propios = 0;
    for (const CTacticaGestionPueblo2* gestion : paso.gestiones) {
        const int32_t estado = gestion->DarEstadoPueblo();
        propios += estado == E_PUEBLO_PROPIO || estado == E_PUEBLO_PROPIO_OCUPADO ? 1 : 0;
    }
    state.counters["pueblos"] = propios;
    state.counters["guardias"] = guardias;
    state.counters["ataques"] = activos;
}

// One world step and every tactic's update after it, as the game steps its AI after the world;
// "parte_tacticas" is the tactics' share of that step, timed apart in the same run.
void BM_PasoLogicoConTacticas(benchmark::State& state) {
    TPasoLogico paso = EscenarioPaso();
    CEscenarioEscoltas& escenario = *paso.escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    double mundo = 0.0;
    double tacticas = 0.0;
    for (auto _ : state) {
        const auto antes = Reloj::now();
        escenario.Paso();
        const auto medio = Reloj::now();
        escenario.ActualizarTacticas();
        mundo += std::chrono::duration<double>(medio - antes).count();
        tacticas += std::chrono::duration<double>(Reloj::now() - medio).count();
    }
    state.counters["parte_tacticas"] = tacticas / (mundo + tacticas);
    ContarFinal(state, paso);
}
BENCHMARK(BM_PasoLogicoConTacticas)->Iterations(kTicksPaso)->Unit(benchmark::kMillisecond);

// The same world's step without the tactics' updates, for the share.
void BM_PasoLogicoSinTacticas(benchmark::State& state) {
    TPasoLogico paso = EscenarioPaso();
    if (!paso.escenario->Listo(state)) {
        return;
    }
    for (auto _ : state) {
        paso.escenario->Paso();
    }
    ContarFinal(state, paso);
}
BENCHMARK(BM_PasoLogicoSinTacticas)->Iterations(kTicksPaso)->Unit(benchmark::kMillisecond);

}  // namespace
