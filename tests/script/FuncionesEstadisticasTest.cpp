// Built-ins for statistics, messages and mission state over the sample mission in play: they are
// reached through the registration table by name, as a script's declarations bind them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ai/analysis/DatosIAMision.h"
#include "orders/Aleatorio.h"
#include "script/EntornoScriptJuego.h"
#include "script/FuncionesEstadisticas.h"
#include "script/TablaFuncionesScript.h"
#include "structures/Estructura.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/script/LlamadaTablaPrueba.h"
#include "tests/script/ValoresScriptPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Unidad.h"

namespace {

// Lets a test change two answers of the configuration by assigning fields. The defaults mean chat
// off and no catalogue mission; the name is kept as a bare pointer, so whatever it points to must
// outlive its use.
class CConfiguracionChatPrueba : public CConfiguracionPrueba {
public:
    bool ChatScriptActivo() const override { return chat; }
    const char16_t* DarNombreMisionCatalogo() const override { return mision; }
    bool chat = false;
    const char16_t* mision = nullptr;
};

// Collects the chat lines instead of showing them, so that tests can compare them as plain
// strings.
class CInterfazChatPrueba : public CInterfazPrueba {
public:
    void AnyadirMensajeChatScript(const char16_t* texto) override {
        // Each UTF-16 unit is narrowed to one char, which keeps ASCII text intact but not other
        // characters.
        lineas.push_back(std::string(texto, texto + std::char_traits<char16_t>::length(texto)));
    }
    std::vector<std::string> lineas;
};

// Hands out the chat recorder as its interface and notes each end of the mission with its result,
// so a test can check both how often the mission ended and how.
class CModoFinPrueba : public CModoJuegoPrueba {
public:
    IInterfazJuego* DarInterfaz() override { return &chat; }
    void FinalizarMision(bool victoria) override { finales.push_back(victoria); }
    CInterfazChatPrueba chat;
    std::vector<bool> finales;
};

// Puts the sample mission's world behind a recording game mode and an adjustable configuration,
// then reaches the built-ins by name through the script environment. Diagnostics gather in one
// recorder that lasts for the whole test.
class FuncionesEstadisticasTest : public PruebaMisionMuestra, protected prueba::CValoresScript {
protected:
    FuncionesEstadisticasTest() : PruebaMisionMuestra("estadisticas") {}

    void SetUp() override {
        // The world must be set up before its configuration and mode can be replaced, and the
        // environment is initialized last, on the finished world.
        PruebaMisionMuestra::SetUp();
        mundo.PonerConfiguracion(&configuracionChat);
        mundo.PonerModoJuego(&modoFin);
        ASSERT_EQ(entorno.Init(&mundo), 0);
    }
    void TearDown() override {
        // The base fixture's mode and configuration go back in first. The replacements are members
        // of this class and are destroyed before the base, so the world must not keep pointers to
        // them.
        mundo.PonerModoJuego(&modo);
        mundo.PonerConfiguracion(&configuracion);
        PruebaMisionMuestra::TearDown();
    }

    // Calls the built-in the table binds to that name.
    CValorScript Llamar(const char* nombre, std::vector<CValorScript> argumentos = {}) {
        return prueba::LlamarPorTabla(entorno, nombre, std::move(argumentos));
    }
    float Numero(const char* nombre, std::vector<CValorScript> argumentos = {}) {
        return ResultadoFloat(Llamar(nombre, std::move(argumentos)), nombre);
    }
    bool Cierto(const char* nombre, std::vector<CValorScript> argumentos = {}) {
        return ResultadoBool(Llamar(nombre, std::move(argumentos)), nombre);
    }
    // Unknown names may give null, so tests that go on to use the side assert it first.
    CCivilizacion* Civ(const char* nombre) { return mundo.BuscarObjetoPorNombre(nombre); }
    CEstructura* Estructura(const char* nombre) {
        CMundo::TNodoEnte* nodo = mundo.DarNombresEntes().BuscarElemento(nombre);
        // The entity's type is checked before the cast, because troops and structures share one
        // table of names. An unknown name and an entity of another type both give null.
        return nodo && nodo->elemento->DarTipo() == TIPO_EA
                   ? static_cast<CEstructura*>(nodo->elemento)
                   : nullptr;
    }

    // Lines add up until a test clears them, so an empty recorder at the end vouches for the calls
    // before it too.
    prueba::CSalidaGrabada salida;
    CConfiguracionChatPrueba configuracionChat;
    CModoFinPrueba modoFin;
    CEntornoScriptJuego entorno;
};

TEST_F(FuncionesEstadisticasTest, TheClockCountsSixtySixMillisecondsATick) {
    const float inicio = Numero("DarTiempoTranscurrido");
    // The clock is derived from the tick count, not from real time, so the result doesn't depend
    // on how fast the test runs.
    EXPECT_EQ(inicio, float(mundo.DarTicks() * 66));
    for (int i = 0; i < 15; ++i) {
        mundo.Actualizar();
    }
    // 15 ticks of 66 ms make 990.
    EXPECT_EQ(Numero("DarTiempoTranscurrido") - inicio, 990.0f);
    EXPECT_TRUE(salida.lineas.empty());
}

TEST_F(FuncionesEstadisticasTest, RandomNumbersComeFromTheGameGeneratorBetweenTheBounds) {
    // Equal bounds leave a single possible result, whatever the generator gives.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Numero("DarNumeroAleatorio", {Real(10), Real(10)}), 10.0f);
    }
    // A changed seed shows that the number was drawn from the game's own generator and not from
    // another source.
    const uint32_t semilla = DarSemillaAleatorio();
    const float valor = Numero("DarNumeroAleatorio", {Real(0), Real(1)});
    EXPECT_GE(valor, 0.0f);
    EXPECT_LE(valor, 1.0f);
    EXPECT_NE(DarSemillaAleatorio(), semilla);
}

TEST_F(FuncionesEstadisticasTest, UnitsAliveLostAndKilledPerCivilization) {
    CCivilizacion* romanos = Civ("Romanos");
    ASSERT_NE(romanos, nullptr);
    romanos->SumarUnidadesPerdidas(3);
    romanos->SumarUnidadesMatadas(5);
    // Counted by walking each troop's units, independently of the built-in. Troops are not units:
    // a troop of ten adds ten.
    int32_t vivas = 0;
    for (auto* nodo = romanos->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        vivas += nodo->elemento->DarUnidades().DarNumElementos();
    }
    EXPECT_GT(vivas, 0);
    EXPECT_EQ(Numero("DarUnidadesVivas", {Texto("Romanos")}), float(vivas));
    EXPECT_EQ(Numero("DarUnidadesMuertas", {Texto("Romanos")}), 3.0f);
    EXPECT_EQ(Numero("DarUnidadesMatadas", {Texto("Romanos")}), 5.0f);
    EXPECT_TRUE(salida.lineas.empty());
    // Both calls answer 0, but just the misspelt name is reported; the missing argument is silent,
    // hence a single line below.
    EXPECT_EQ(Numero("DarUnidadesMuertas", {Texto("Romanoz")}), 0.0f);
    EXPECT_EQ(Numero("DarUnidadesVivas", {}), 0.0f);
    EXPECT_EQ(salida.lineas, (std::vector<std::string>{"La civilizacion Romanoz no existe"}));
}

TEST_F(FuncionesEstadisticasTest, GroupsCountTheirTroopsAliveAndGoneAndTheirHitPoints) {
    ASSERT_NE(mundo.DarDatosIA(), nullptr);
    const TGrupoTropas* grupo = mundo.DarDatosIA()->BuscarGrupo("Defensores");
    ASSERT_NE(grupo, nullptr);
    // Taken before the extra id is added, since the group's list will then hold more entries than
    // living troops.
    const int32_t n = grupo->tropas.DarNumElementos();
    EXPECT_EQ(Numero("DarTropasVivasDeGrupo", {Texto("Defensores")}), float(n));
    EXPECT_EQ(Numero("DarTropasMuertasDeGrupo", {Texto("Defensores")}), 0.0f);
    EXPECT_GT(Numero("DarVidaGrupo", {Texto("Defensores")}), 0.0f);
    // An id that names no entity any more counts as a dead troop.
    ASSERT_TRUE(mundo.DarDatosIA()->DarRegistroGrupos().AnyadirTropa(0x7FFF0, "Defensores"));
    EXPECT_EQ(Numero("DarTropasMuertasDeGrupo", {Texto("Defensores")}), 1.0f);
    // The two counts answer -1 for an unknown group, which sets it apart from an empty one.
    // DarVidaGrupo answers 0 instead, so the three can't share one check for failure.
    EXPECT_EQ(Numero("DarTropasVivasDeGrupo", {Texto("Nadie")}), -1.0f);
    EXPECT_EQ(Numero("DarTropasMuertasDeGrupo", {Texto("Nadie")}), -1.0f);
    EXPECT_EQ(Numero("DarVidaGrupo", {Texto("Nadie")}), 0.0f);
    EXPECT_TRUE(salida.lineas.empty());
}

TEST_F(FuncionesEstadisticasTest, DestroyedStructuresAndHealedCivilizations) {
    EXPECT_FALSE(Cierto("EstructuraDestruida"));
    // A name that matches no structure counts as destroyed, be it a misspelling or the name of a
    // side. A script with a typing error therefore sees TRUE, while a call with no name at all
    // gives FALSE.
    EXPECT_TRUE(Cierto("EstructuraDestruida", {Texto("Empalisada")}));
    EXPECT_TRUE(Cierto("EstructuraDestruida", {Texto("Romanos")}));
    CEstructura* empalizada = Estructura("Empalizada");
    ASSERT_NE(empalizada, nullptr);
    EXPECT_FALSE(Cierto("EstructuraDestruida", {Texto("Empalizada")}));
    // Life 0 is enough: the structure keeps its name and stays findable, yet counts as destroyed.
    empalizada->PonerVida(0);
    EXPECT_TRUE(Cierto("EstructuraDestruida", {Texto("Empalizada")}));

    EXPECT_TRUE(Cierto("EstaCivilizacionCurada", {Texto("Romanos")}));
    CUnidad* unidad = Civ("Romanos")->DarTropas().DarCabeza()->elemento->DarUnidades().DarCabeza()
                          ->elemento;
    // A single hit point missing from one soldier is enough for the side to stop counting as
    // healed.
    unidad->PonerVida(unidad->DarVidaMaxima() - 1);
    EXPECT_FALSE(Cierto("EstaCivilizacionCurada", {Texto("Romanos")}));
    EXPECT_FALSE(Cierto("EstaCivilizacionCurada", {Texto("Romanoz")}));
    // Nobody has attacked the palisade, and the second call names a structure that doesn't exist;
    // both give FALSE.
    EXPECT_FALSE(Cierto("EsEstructuraAtacada", {Texto("Empalizada")}));
    EXPECT_FALSE(Cierto("EsEstructuraAtacada", {Texto("Empalisada"), Texto("Romanos")}));
}

TEST_F(FuncionesEstadisticasTest, VillagesHeldOrDestroyedTableOfCases) {
    CEstructura* aldea = Estructura("Aldea");
    ASSERT_NE(aldea, nullptr);
    // Left without life so that it counts as destroyed, which is what makes the expected value 1
    // in the rows that succeed.
    aldea->PonerVida(0);
    struct TCaso {
        const char* nombre;
        std::vector<CValorScript> argumentos;
        float esperado;
        const char* diagnostico;
    };
    // The side and the village may come in either order, followed by up to two logical values.
    // Extra text is ignored, and two villages without a side give 0 silently. A third logical
    // value has its own message; a number, a lone argument or a second argument that is not text
    // gives the general one.
    const TCaso casos[] = {
        {"civilization and a destroyed village", {Texto("Romanos"), Texto("Aldea")}, 1, nullptr},
        {"village first, two bools", {Texto("Aldea"), Texto("Romanos"), Logico(true),
                                      Logico(false)}, 1, nullptr},
        {"other strings ignored", {Texto("Romanos"), Texto("Aldea"), Texto("Nada")}, 1, nullptr},
        {"villages only", {Texto("Aldea"), Texto("Aldea")}, 0, nullptr},
        {"three bools", {Texto("Romanos"), Texto("Aldea"), Logico(true), Logico(true),
                         Logico(true)}, 0, kErrorMasDeDosBool},
        {"a float", {Texto("Romanos"), Texto("Aldea"), Real(1)}, 0, kErrorParametros},
        {"one argument", {Texto("Romanos")}, 0, kErrorParametros},
        {"second not a string", {Texto("Romanos"), Logico(true)}, 0, kErrorParametros},
    };
    for (const TCaso& caso : casos) {
        // Cleared for each row, or a message from an earlier one would make the next comparison
        // fail.
        salida.lineas.clear();
        EXPECT_EQ(Numero("DarNumPueblosConqDestr", caso.argumentos), caso.esperado) << caso.nombre;
        EXPECT_EQ(salida.lineas, caso.diagnostico ? std::vector<std::string>{caso.diagnostico}
                                                  : std::vector<std::string>{})
            << caso.nombre;
    }
}

TEST_F(FuncionesEstadisticasTest, ChatLinesOnlyWhileTheSwitchIsOn) {
    // With the switch off the call still returns normally, with a void value, but nothing reaches
    // the interface.
    const CValorScript vacio = Llamar("MensajeChat", {Real(1.5f), Texto("x")});
    EXPECT_EQ(vacio.DarTipo(), SCRIPT_VOID);
    EXPECT_TRUE(modoFin.chat.lineas.empty());
    configuracionChat.chat = true;
    Llamar("MensajeChat", {Real(1.5f), Texto("x")});
    // Numbers are written with six decimals, text goes in quotes, and each argument is followed by
    // a space, the last one included.
    EXPECT_EQ(modoFin.chat.lineas, (std::vector<std::string>{"1.500000 \"x\" "}));
}

TEST_F(FuncionesEstadisticasTest, ExperienceAndHonourSaturate) {
    CCivilizacion* romanos = Civ("Romanos");
    romanos->PonerExperiencia(0);
    const int32_t honor = romanos->DarPuntosHonor();
    const int32_t porHonor = romanos->DarExperienciaPorHonor();
    // Makes sure that 2500 is enough for at least one honour point; otherwise the sums below would
    // not hold.
    ASSERT_LE(porHonor, 2500);
    // One honour point per call at most.
    Llamar("DarExpCiv", {Real(2500), Texto("Romanos")});
    EXPECT_EQ(romanos->DarPuntosHonor(), honor + 1);
    // The price of one point is subtracted and the rest is kept, even if it would pay for more. At
    // 1000 per point, for example, 2500 would give one point and leave 1500.
    EXPECT_EQ(romanos->DarExperiencia(), 2500 - porHonor);

    romanos->PonerPuntosHonor(0);
    // The first call clamps an amount that doesn't fit in an int; the second adds to a total
    // already at the maximum, where a plain sum would overflow.
    Llamar("DarPHCiv", {Real(1e10f), Texto("Romanos")});
    Llamar("DarPHCiv", {Real(1e10f), Texto("Romanos")});
    EXPECT_EQ(romanos->DarPuntosHonor(), INT_MAX);
    // NaN has no integer value, so it must leave the total alone.
    Llamar("DarPHCiv", {Real(std::nanf("")), Texto("Romanos")});
    EXPECT_EQ(romanos->DarPuntosHonor(), INT_MAX);
    // Negative amounts are subtracted, so the maximum is not a state the total gets stuck in.
    Llamar("DarPHCiv", {Real(-5), Texto("Romanos")});
    EXPECT_EQ(romanos->DarPuntosHonor(), INT_MAX - 5);
    // A missing argument does nothing.
    Llamar("DarPHCiv", {Real(7)});
    Llamar("DarExpCiv", {Texto("Romanos")});
    EXPECT_EQ(romanos->DarPuntosHonor(), INT_MAX - 5);
}

TEST_F(FuncionesEstadisticasTest, TheMissionEndsThroughTheGameModeAndTheDifficultyIsRead) {
    Llamar("FinalizarMision", {Logico(true)});
    // Without its argument the call does nothing, which is why three calls leave two results.
    Llamar("FinalizarMision", {});
    Llamar("FinalizarMision", {Logico(false)});
    EXPECT_EQ(modoFin.finales, (std::vector<bool>{true, false}));
}

// Each peer reads its own profile: outside the mission catalogue every peer must see the same 0,
// so a script that branches on it runs alike everywhere.
TEST_F(FuncionesEstadisticasTest, TheDifficultyIsReadOnlyForACatalogueMission) {
    struct TCaso {
        const char16_t* mision;
        int32_t dificultadPerfil;
        float esperada;
    };
    // Each kind of mission is tried with profile values 0 and 2. An answer fixed at 0 would fail
    // the last row, and one that always read the profile would fail the second.
    const TCaso casos[] = {
        {nullptr, 0, 0.0f}, {nullptr, 2, 0.0f}, {u"Alesia", 0, 0.0f}, {u"Alesia", 2, 2.0f}};
    for (const TCaso& caso : casos) {
        configuracionChat.mision = caso.mision;
        configuracionChat.dificultad = caso.dificultadPerfil;
        EXPECT_EQ(Numero("DarDificultadMision"), caso.esperada)
            << "catalogue " << (caso.mision != nullptr) << ", profile " << caso.dificultadPerfil;
    }
}

}  // namespace
