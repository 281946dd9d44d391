// The mission and test strategies: the escort a Dulmar strategy drives and whose it is, the
// fortress group of a Brovin one and its collision view, the tactics a test strategy shares its
// troops between, the explorers a Fendri one sends out at its 15th update, and each one's
// record through a save and a load.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/EstrategiaBrovin.h"
#include "ai/strategies/EstrategiaDulmar.h"
#include "ai/strategies/EstrategiaFendri.h"
#include "ai/strategies/EstrategiaPrueba.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaEscoltar.h"
#include "ai/tactics/TacticaExploracion3.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "script/MundoScriptJuego.h"
#include "structures/Pueblo.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/map/ContextoGrabador.h"

namespace {

// What the collision view reads and writes besides its drawings: the keys held, the cursor's
// map point and the texts.
class CContextoVista : public CContextoGrabador {
public:
    bool TeclaPulsada(uint32_t tecla) const override {
        for (uint32_t pulsada : teclas) {
            if (pulsada == tecla) {
                return true;
            }
        }
        return false;
    }
    bool DarPuntoCursor(TVector2D* punto) const override {
        if (conCursor) {
            *punto = cursor;
        }
        return conCursor;
    }
    void ImprimirTexto(int32_t, int32_t, uint32_t, const char* texto) override {
        textos.emplace_back(texto);
    }

    std::vector<uint32_t> teclas;
    bool conCursor = false;
    TVector2D cursor{};
    std::vector<std::string> textos;
};

}  // namespace

class EstrategiasMisionTest : public BatallonPrueba {
protected:
    void TearDown() override {
        std::remove(ruta.c_str());
        BatallonPrueba::TearDown();
    }

    // A new strategy of the class on Roma (which owns it, in place of the fixture's), its brain
    // built; the fixture's brain is gone with the old strategy.
    template <class T>
    T* Estrategia() {
        auto* estrategia = new T;
        EXPECT_EQ(estrategia->Init(&mundo), 0);
        roma->PonerEstrategia(estrategia, 1);
        estrategia->IniciarCerebro();
        cerebro = estrategia->DarCerebro();
        return estrategia;
    }

    // The strategy's record as Roma stores it; a load reads the bytes into a new strategy of the
    // same class that Roma takes first, as a loading civilization does.
    // A version other than the current one writes or reads the form of that saved-game version.
    prueba::TBytesArchivo Guardar(CEstrategia* estrategia, int32_t version = kVersionPartida) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerCivilizacion(roma);
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) {
                                    a->PonerVersion(version);
                                    return estrategia->Serializar(a, &contexto);
                                }),
                  0);
        return prueba::Leer(ruta);
    }
    template <class T>
    T* Cargar(const prueba::TBytesArchivo& bytes, int* resultado,
              int32_t version = kVersionPartida) {
        auto* leida = new T;
        roma->PonerEstrategia(leida, 1);
        prueba::Escribir(ruta, bytes);
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerCivilizacion(roma);
        *resultado = prueba::Pasar(ruta, false, [&](CArchivo* a) {
            a->PonerVersion(version);
            return leida->Serializar(a, &contexto);
        });
        cerebro = leida->DarCerebro();
        return leida;
    }
    // Saved, loaded into a new strategy of the class and saved again: the same bytes.
    template <class T>
    T* IdaYVuelta(T* estrategia) {
        const prueba::TBytesArchivo bytes = Guardar(estrategia);
        int resultado = 1;
        T* leida = Cargar<T>(bytes, &resultado);
        EXPECT_EQ(resultado, 0);
        EXPECT_EQ(Guardar(leida), bytes);
        return leida;
    }

    // n ticks of the world, which steps Roma's strategy.
    void Turnos(int n) {
        for (int i = 0; i < n; i++) {
            mundo.Actualizar();
        }
    }

    // An escort tactic on the brain for a light troop, with archers and legionaries to recruit
    // (the legionaries stand in for pikemen).
    std::unique_ptr<CTacticaEscoltar> Escolta(float x, float z) {
        PonerEnGrupoTipoTropa(cerebro->DarDefTipoTropa(), "PIQUEROS", "LEGIONARIO");
        CTropa* escoltado = Tropa(roma, "VELITE", x, z, 12);
        for (int i = 0; i < 2; i++) {
            Tropa(roma, "SAGITARIO", x - 10.0f + 4.0f * float(i), z - 8.0f, 12);
            Tropa(roma, "LEGIONARIO", x - 10.0f + 4.0f * float(i), z + 8.0f, 12);
        }
        auto tactica = std::make_unique<CTacticaEscoltar>();
        EXPECT_EQ(tactica->Init(&mundo, escoltado, kComposicionPiquerosYArqueros, cerebro), 0);
        return tactica;
    }

    // A standing village of the sample definition at the point, on the map, known by the name.
    CPueblo* Pueblo(float x, float z, const char* nombre) {
        auto* pueblo = new CPueblo;
        EXPECT_EQ(pueblo->Init(CrearVector3(x, 0.0f, z), 0.0f, "PUEBLO_GALO", nombre, &mundo, -1,
                               -1, -1, nullptr, "PUEBLO_GALO1"),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirPueblo(pueblo), 0);
        mundo.RegistrarNombreEnte(pueblo, nombre);
        return pueblo;
    }

    static bool Contiene(const CTactica* tactica, const CTropa* tropa) {
        CLista<int32_t> tropas;
        tactica->GetTropas(&tropas);
        for (CIteradorLista<int32_t> it(&tropas); !it.Terminado(); it.Siguiente()) {
            if (it.DarElemento() == tropa->DarHandle()) {
                return true;
            }
        }
        return false;
    }

    std::string ruta = prueba::RutaTemporal("estrategias", "mision");
};

// --- Dulmar ---

TEST_F(EstrategiasMisionTest, DulmarKeepsOnlyAnEscortTacticAndTheLastOneGiven) {
    auto* dulmar = Estrategia<CEstrategiaDulmar>();
    CTacticaPatrullarGrupo patrulla;
    EXPECT_EQ(dulmar->AnyadirTactica(&patrulla, true), 1);
    EXPECT_EQ(dulmar->AnyadirTactica(nullptr, true), 1);
    EXPECT_EQ(dulmar->DarEscolta(), nullptr);

    std::unique_ptr<CTacticaEscoltar> primera = Escolta(32.0f, 32.0f);
    std::unique_ptr<CTacticaEscoltar> segunda = Escolta(20.0f, 44.0f);
    EXPECT_EQ(dulmar->AnyadirTactica(primera.get(), false), 0);
    EXPECT_EQ(dulmar->DarEscolta(), primera.get());
    EXPECT_EQ(dulmar->AnyadirTactica(segunda.get(), false), 0);
    EXPECT_EQ(dulmar->DarEscolta(), segunda.get());
    // A patrol given now leaves the escort in place.
    EXPECT_EQ(dulmar->AnyadirTactica(&patrulla, false), 1);
    EXPECT_EQ(dulmar->DarEscolta(), segunda.get());
    Turnos(3);
    EXPECT_EQ(dulmar->DarNumUpdates(), 3);
    // The tactics given stay their owner's: they go here, the strategy after them at the end of
    // the test, and a double free would show.
}

TEST_F(EstrategiasMisionTest, AScriptTacticGoingAwayIsNoLongerStepped) {
    auto* dulmar = Estrategia<CEstrategiaDulmar>();
    std::unique_ptr<CTacticaEscoltar> tactica = Escolta(32.0f, 32.0f);
    ASSERT_EQ(dulmar->AnyadirTactica(tactica.get(), false), 0);
    // The script's handle frees its tactic through the game's script world.
    CMundoScriptJuego script;
    script.PonerMundo(&mundo);
    script.DestruirTactica(tactica.release());
    EXPECT_EQ(dulmar->DarEscolta(), nullptr);
    Turnos(2);
}

TEST_F(EstrategiasMisionTest, ALoadedDulmarDrivesOneEscortAndFreesItsOwn) {
    auto* dulmar = Estrategia<CEstrategiaDulmar>();
    std::unique_ptr<CTacticaEscoltar> deScript = Escolta(32.0f, 32.0f);
    ASSERT_EQ(dulmar->AnyadirTactica(deScript.get(), false), 0);
    Turnos(20);
    ASSERT_NE(deScript->DarEscolta(), nullptr);
    const prueba::TBytesArchivo bytes = Guardar(dulmar);
    // The script's tactic goes before the strategy whose brain it works with.
    deScript.reset();
    int resultado = 1;
    auto* leida = Cargar<CEstrategiaDulmar>(bytes, &resultado);
    ASSERT_EQ(resultado, 0);
    ASSERT_NE(leida->DarEscolta(), nullptr);
    EXPECT_EQ(leida->DarEscolta()->GetTipo(), TACTICA_ESCOLTAR);
    EXPECT_EQ(Guardar(leida), bytes);
    Turnos(2);
    // The script's handle loads its own tactic and hands it over: the strategy's own copy is
    // freed (the leak check watches) and only the handed one is stepped.
    std::unique_ptr<CTacticaEscoltar> recreada = Escolta(20.0f, 44.0f);
    ASSERT_EQ(leida->AnyadirTactica(recreada.get(), false), 0);
    EXPECT_EQ(leida->DarEscolta(), recreada.get());
    Turnos(2);
    leida->OlvidarTactica(recreada.get());
    recreada.reset();
    // A strategy loaded and then ended frees its own copy too.
    auto* otra = Cargar<CEstrategiaDulmar>(bytes, &resultado);
    ASSERT_EQ(resultado, 0);
    ASSERT_NE(otra->DarEscolta(), nullptr);
    otra->End();
    EXPECT_EQ(otra->DarEscolta(), nullptr);
}

TEST_F(EstrategiasMisionTest, DamagedDulmarRecordsFailTheLoad) {
    auto* dulmar = Estrategia<CEstrategiaDulmar>();
    std::unique_ptr<CTacticaEscoltar> tactica = Escolta(32.0f, 32.0f);
    ASSERT_EQ(dulmar->AnyadirTactica(tactica.get(), false), 0);
    const prueba::TBytesArchivo bytes = Guardar(dulmar);
    tactica.reset();
    for (size_t corte : {bytes.size() / 2, bytes.size() - 3}) {
        prueba::TBytesArchivo cortado(bytes.begin(), bytes.begin() + long(corte));
        int resultado = 0;
        auto* leida = Cargar<CEstrategiaDulmar>(cortado, &resultado);
        EXPECT_NE(resultado, 0) << corte;
        EXPECT_EQ(leida->DarEscolta(), nullptr) << corte;
        EXPECT_FALSE(leida->EstaInicializada()) << corte;
    }
}

// --- Brovin ---

TEST_F(EstrategiasMisionTest, BrovinWithoutFortressTroopsOrFortressStillMarches) {
    auto* brovin = Estrategia<CEstrategiaBrovin>();
    const CBatallon* grupo = brovin->DarGrupo();
    ASSERT_NE(grupo, nullptr);
    EXPECT_EQ(grupo->NumTropas(), 0);
    const CParejaBandosGrupo* pareja = grupo->DarParametros();
    ASSERT_NE(pareja, nullptr);
    EXPECT_EQ(pareja->DarFortaleza(), -1);
    EXPECT_EQ(grupo->DarTipoAccion(), 5);
    Turnos(5);
    brovin = IdaYVuelta(brovin);
    ASSERT_NE(brovin->DarGrupo(), nullptr);
    Turnos(2);
}

TEST_F(EstrategiasMisionTest, BrovinTakesTheFortressGroupToItsDestination) {
    CTropa* primera = Romana(20.0f, 20.0f);
    CTropa* segunda = Romana(24.0f, 20.0f);
    Romana(10.0f, 40.0f);
    CRegistroGrupos& registro = mundo.DarDatosIA()->DarRegistroGrupos();
    ASSERT_TRUE(registro.AnyadirTropa(primera->DarHandle(), "FORTALEZA"));
    ASSERT_TRUE(registro.AnyadirTropa(segunda->DarHandle(), "FORTALEZA"));
    auto* brovin = Estrategia<CEstrategiaBrovin>();
    const CBatallon* grupo = brovin->DarGrupo();
    ASSERT_NE(grupo, nullptr);
    EXPECT_EQ(grupo->NumTropas(), 2);
    EXPECT_TRUE(grupo->ContieneTropa(primera->DarHandle()));
    EXPECT_TRUE(grupo->ContieneTropa(segunda->DarHandle()));
    const float distancia = kDestinoGrupoBrovin.Diferencia(primera->DarPosicion2D()).Modulo();
    bool acercado = false;
    for (int i = 0; i < 600 && !acercado; i++) {
        Turnos(1);
        acercado =
            kDestinoGrupoBrovin.Diferencia(primera->DarPosicion2D()).Modulo() < distancia - 10.0f;
    }
    EXPECT_TRUE(acercado);
    // Mid-march the record reads back to the same bytes.
    IdaYVuelta(brovin);
}

TEST_F(EstrategiasMisionTest, TheCollisionViewLivesOutsideTheRecord) {
    auto* brovin = Estrategia<CEstrategiaBrovin>();
    const prueba::TBytesArchivo antes = Guardar(brovin);
    CContextoVista vista;
    struct TCaso {
        std::vector<uint32_t> teclas;
        bool conCursor;
        TVector2D cursor;
        float angulo;
        TVector2D punto;
        const char* texto;
    };
    const TCaso casos[] = {
        {{}, false, {}, 0.0f, {0.0f, 0.0f}, "No Colision"},
        {{'A'}, false, {}, 0.03f, {0.0f, 0.0f}, "No Colision"},
        {{'A', 'S'}, false, {}, 0.03f, {0.0f, 0.0f}, "No Colision"},
        // R without ground under the cursor keeps the point.
        {{'R'}, false, {}, 0.03f, {0.0f, 0.0f}, "No Colision"},
        {{'R'}, true, {50.0f, 45.0f}, 0.03f, {50.0f, 45.0f}, "Colision"},
        {{'S'}, true, {10.0f, 10.0f}, 0.0f, {50.0f, 45.0f}, "Colision"},
        {{'R'}, true, {30.0f, 30.0f}, 0.0f, {30.0f, 30.0f}, "No Colision"},
    };
    for (const TCaso& caso : casos) {
        vista.teclas = caso.teclas;
        vista.conCursor = caso.conCursor;
        vista.cursor = caso.cursor;
        vista.textos.clear();
        brovin->DibujarDebug(&vista, nullptr);
        EXPECT_NEAR(brovin->DarVistaColision().angulo, caso.angulo, 1e-6f);
        EXPECT_EQ(brovin->DarVistaColision().punto.x, caso.punto.x);
        EXPECT_EQ(brovin->DarVistaColision().punto.z, caso.punto.z);
        EXPECT_EQ(vista.textos, std::vector<std::string>{caso.texto});
    }
    EXPECT_EQ(Guardar(brovin), antes);
    // Headless, nothing is drawn and nothing moves.
    brovin->DibujarDebug(nullptr, nullptr);
}

// --- the test strategy ---

TEST_F(EstrategiasMisionTest, ATestStrategyWithoutTroopsOrVillagesIsTheBaseStrategy) {
    auto* sinPueblos = Estrategia<CEstrategiaPrueba>();
    EXPECT_EQ(sinPueblos->DarTacticaPueblo(), nullptr);
    EXPECT_EQ(sinPueblos->DarTacticaExploracion(), nullptr);
    Pueblo(40.0f, 40.0f, "Aldea");
    auto* sinTropas = Estrategia<CEstrategiaPrueba>();
    EXPECT_EQ(sinTropas->DarTacticaPueblo(), nullptr);
    EXPECT_EQ(sinTropas->DarTacticaExploracion(), nullptr);
    Turnos(3);
    EXPECT_EQ(sinTropas->DarNumUpdates(), 3);
}

TEST_F(EstrategiasMisionTest, ATestStrategyHoldsItsVillageAndSendsItsExplorers) {
    struct TCaso {
        const char* nombreLejano;  // the far village's name
        bool tropaConNombre;       // a troop carries the name instead
        bool lejano;               // the far village is the target
    };
    const TCaso casos[] = {
        {"PUEBLO_CHUNGO", false, true},
        {"Otra", false, false},
        {"Otra", true, false},
    };
    for (const TCaso& caso : casos) {
        CTropa* legionarios = Romana(12.0f, 12.0f);
        CTropa* explorador = Tropa(roma, "EXPLORADOR_ROMANO", 14.0f, 14.0f, 1);
        const CPueblo* cercano = Pueblo(18.0f, 18.0f, "Cerca");
        const CPueblo* lejano = Pueblo(48.0f, 48.0f, caso.nombreLejano);
        if (caso.tropaConNombre) {
            mundo.RegistrarNombreEnte(explorador, "PUEBLO_CHUNGO");
        }
        auto* estrategia = Estrategia<CEstrategiaPrueba>();
        const CTacticaGestionPueblo2* pueblo = estrategia->DarTacticaPueblo();
        const CTacticaExploracion3* exploracion = estrategia->DarTacticaExploracion();
        ASSERT_NE(pueblo, nullptr) << caso.nombreLejano;
        ASSERT_NE(exploracion, nullptr) << caso.nombreLejano;
        EXPECT_EQ(pueblo->DarPueblo(), (caso.lejano ? lejano : cercano)->DarHandle())
            << caso.nombreLejano;
        EXPECT_TRUE(Contiene(pueblo, legionarios)) << caso.nombreLejano;
        EXPECT_FALSE(Contiene(pueblo, explorador)) << caso.nombreLejano;
        EXPECT_TRUE(exploracion->ContieneTropa(explorador->DarHandle())) << caso.nombreLejano;
        EXPECT_FALSE(exploracion->ContieneTropa(legionarios->DarHandle())) << caso.nombreLejano;
        Turnos(10);
        // The tactics are not stored: the loaded strategy has none.
        auto* leida = IdaYVuelta(estrategia);
        EXPECT_EQ(leida->DarTacticaPueblo(), nullptr);
        EXPECT_EQ(leida->DarTacticaExploracion(), nullptr);
        TearDown();
        SetUp();
    }
}

// --- Fendri ---

TEST_F(EstrategiasMisionTest, FendriTakesItsExplorersAtItsFifteenthUpdateOnly) {
    CTropa* primero = Tropa(roma, "EXPLORADOR_ROMANO", 20.0f, 20.0f, 1);
    CTropa* legionarios = Romana(24.0f, 20.0f);
    auto* fendri = Estrategia<CEstrategiaFendri>();
    Turnos(kUpdateExploracionFendri - 1);
    EXPECT_FALSE(fendri->DarTacticaExploracion().EstaActiva());
    EXPECT_FALSE(fendri->DarTacticaExploracion().TieneTropas());
    Turnos(1);
    EXPECT_TRUE(fendri->DarTacticaExploracion().EstaActiva());
    EXPECT_TRUE(fendri->DarTacticaExploracion().ContieneTropa(primero->DarHandle()));
    EXPECT_FALSE(fendri->DarTacticaExploracion().ContieneTropa(legionarios->DarHandle()));
    CTropa* tardio = Tropa(roma, "EXPLORADOR_ROMANO", 30.0f, 20.0f, 1);
    Turnos(10);
    EXPECT_FALSE(fendri->DarTacticaExploracion().ContieneTropa(tardio->DarHandle()));
    // The village and attack tactics it carries are never started.
    EXPECT_FALSE(fendri->DarTacticaPueblo().EstaActiva());
    EXPECT_FALSE(fendri->DarTacticaAtaque().EstaActiva());
    // The running exploration goes through the record with its explorers; the idle tactics
    // stay idle.
    auto* leida = IdaYVuelta(fendri);
    EXPECT_EQ(leida->DarNumUpdates(), kUpdateExploracionFendri + 10);
    EXPECT_TRUE(leida->DarTacticaExploracion().EstaActiva());
    EXPECT_TRUE(leida->DarTacticaExploracion().ContieneTropa(primero->DarHandle()));
    EXPECT_FALSE(leida->DarTacticaPueblo().EstaActiva());
    EXPECT_FALSE(leida->DarTacticaAtaque().EstaActiva());
    Turnos(2);
}

// Records of saved games before the tactics were kept load as they were, without them; a record
// cut inside a tactic fails the load.
TEST_F(EstrategiasMisionTest, FendriLoadsOlderRecordsAndRefusesACutOne) {
    Tropa(roma, "EXPLORADOR_ROMANO", 20.0f, 20.0f, 1);
    auto* fendri = Estrategia<CEstrategiaFendri>();
    Turnos(kUpdateExploracionFendri + 2);
    ASSERT_TRUE(fendri->DarTacticaExploracion().EstaActiva());
    const prueba::TBytesArchivo actual = Guardar(fendri);
    const prueba::TBytesArchivo antigua = Guardar(fendri, kVersionTacticasFendri - 1);
    ASSERT_LT(antigua.size() + 3, actual.size()) << "three presence bytes and a record at least";

    int resultado = 1;
    auto* leida = Cargar<CEstrategiaFendri>(antigua, &resultado, kVersionTacticasFendri - 1);
    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(leida->DarNumUpdates(), kUpdateExploracionFendri + 2);
    EXPECT_FALSE(leida->DarTacticaExploracion().EstaActiva());
    EXPECT_EQ(Guardar(leida, kVersionTacticasFendri - 1), antigua);

    prueba::TBytesArchivo cortada = actual;
    cortada.resize(actual.size() - 2);
    leida = Cargar<CEstrategiaFendri>(cortada, &resultado);
    EXPECT_NE(resultado, 0);
    EXPECT_FALSE(leida->DarTacticaExploracion().EstaActiva());
}

TEST_F(EstrategiasMisionTest, FendriEndsTheExplorationItRuns) {
    Tropa(roma, "EXPLORADOR_ROMANO", 20.0f, 20.0f, 1);
    auto* fendri = Estrategia<CEstrategiaFendri>();
    Turnos(kUpdateExploracionFendri);
    ASSERT_TRUE(fendri->DarTacticaExploracion().EstaActiva());
    fendri->End();
    EXPECT_FALSE(fendri->DarTacticaExploracion().EstaActiva());
    EXPECT_FALSE(fendri->DarTacticaPueblo().EstaActiva());
    EXPECT_FALSE(fendri->DarTacticaAtaque().EstaActiva());
}
