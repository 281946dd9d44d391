// The built-ins for named entities, bridges and computer players' strategies, over the sample
// mission in play and through the registration table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/EstrategiaScript.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/CreacionTacticas.h"
#include "base/Archivo.h"
#include "defs/TiposTropa.h"
#include "structures/Estructura.h"
#include "tests/CarpetasPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/script/FuncionesIAPrueba.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"

namespace {

using Lineas = std::vector<std::string>;

// Runs the built-ins by their script names over the sample mission and then inspects the entity,
// strategy or brain they should have changed. Results are checked on the objects themselves,
// because many of these calls return nothing and skip bad arguments silently.
class EntesTest : public FuncionesIAPrueba {
protected:
    EntesTest() : FuncionesIAPrueba("entes") {}

    // Returns the hit points in the order of the troop's own list, dead soldiers included while
    // they are still listed. The name must belong to a troop of the mission, as the pointer is
    // used without a check.
    std::vector<int32_t> Vidas(const char* tropa) {
        std::vector<int32_t> vidas;
        for (auto* nodo = Tropa(tropa)->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            vidas.push_back(nodo->elemento->DarVida());
        }
        return vidas;
    }
    // Gives false for an unknown name as well as for a dead entity, so tests first check that the
    // entity was alive.
    bool Vivo(const char* nombre) { return LlamarBool("EstaEnteVivo", {Texto(nombre)}); }
};

TEST_F(EntesTest, LifeIsSetOnEverySoldierOfATroopOrOnOneSoldier) {
    // With a single soldier, setting the whole troop and setting just the first one would look the
    // same, hence the demand for more than one.
    const size_t cohorte = Vidas("PrimeraCohorte").size();
    ASSERT_GT(cohorte, 1u);
    // 10.9 is cut to 10, and each soldier gets the full value instead of a share of it.
    Llamar("PonerVidaEnte", {Texto("PrimeraCohorte"), Real(10.9f)});
    EXPECT_EQ(Vidas("PrimeraCohorte"), std::vector<int32_t>(cohorte, 10));
    // The size is taken beforehand because the comparison expects the same number of entries
    // afterwards: soldiers at 0 stay in the list, as the world is not updated in between.
    const size_t vigias = Vidas("Vigias").size();
    Llamar("PonerVidaEnte", {Texto("Vigias"), Real(0.0f)});
    EXPECT_EQ(Vidas("Vigias"), std::vector<int32_t>(vigias, 0)) << "every soldier dies";

    auto* tito = static_cast<CUnidad*>(Ente("Tito"));
    ASSERT_NE(tito, nullptr);
    Llamar("PonerVidaEnte", {Texto("Tito"), Real(7.0f)});
    EXPECT_EQ(tito->DarVida(), 7);
    // An unknown name and a missing value both do nothing, and neither leaves a diagnostic; Tito
    // keeps his 7.
    Llamar("PonerVidaEnte", {Texto("Nadie"), Real(7.0f)});
    Llamar("PonerVidaEnte", {Texto("Tito")});
    EXPECT_EQ(tito->DarVida(), 7);
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(EntesTest, ADestroyedStructureLivesWhileItKeepsAHitPoint) {
    ASSERT_TRUE(Vivo("Empalizada"));
    EXPECT_EQ(Llamar("DestruirEnte", {Texto("Empalizada")}).DarTipo(), SCRIPT_VOID);
    auto* empalizada = static_cast<CEstructura*>(Ente("Empalizada"));
    ASSERT_NE(empalizada, nullptr);
    // The test doesn't fix how much life DestruirEnte leaves a structure. It just requires that
    // EstaEnteVivo agree with the rule of at least one hit point, whichever side of it the
    // structure ends on.
    EXPECT_EQ(Vivo("Empalizada"), empalizada->DarVidaVista(-1) >= 1);
    // These two values pin the boundary: 1 hit point is alive, 0 is not.
    Llamar("PonerVidaEnte", {Texto("Empalizada"), Real(1.0f)});
    EXPECT_TRUE(Vivo("Empalizada"));
    Llamar("PonerVidaEnte", {Texto("Empalizada"), Real(0.0f)});
    EXPECT_FALSE(Vivo("Empalizada"));

    EXPECT_TRUE(Vivo("Vigias"));
    // Unlike a structure, a troop has to be dead right after the call, whatever life it had.
    Llamar("DestruirEnte", {Texto("Vigias")});
    EXPECT_FALSE(Vivo("Vigias"));
    EXPECT_TRUE(Diagnosticos().empty());
    // The two built-ins treat a missing entity differently: DestruirEnte reports it, while
    // EstaEnteVivo simply answers FALSE.
    Llamar("DestruirEnte", {Texto("Fantasma")});
    EXPECT_EQ(Diagnosticos(), (Lineas{"El ente Fantasma no existe"}));
    EXPECT_FALSE(Vivo("Fantasma"));
}

TEST_F(EntesTest, ABridgeIsBuiltWhenItsNameIsABridgeAroundItsPlace) {
    struct Caso {
        std::vector<CValorScript> argumentos;
        bool construido;
    };
    // The second row names the same bridge as the first, so its FALSE comes from the extra
    // argument, a side that doesn't exist. The last two rows cover an argument that is not text
    // and an empty call; no row may leave a diagnostic.
    const Caso casos[] = {
        {{Texto("PuenteNorte")}, true},
        {{Texto("PuenteNorte"), Texto("Vandalos")}, false},
        {{Texto("TorreVado")}, false},
        {{Texto("NoHayPuente")}, false},
        {{Real(1.0f)}, false},
        {{}, false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(LlamarBool("EstaPuenteConstruido", caso.argumentos), caso.construido);
    }
    // FALSE is expected for a known side, with or without a stray float, and for an unknown side,
    // again without a message.
    EXPECT_FALSE(LlamarBool("EstaConstruyendoPuente", {Texto("Romanos"), Real(1.0f)}));
    EXPECT_FALSE(LlamarBool("EstaConstruyendoPuente", {Texto("Romanos")}));
    EXPECT_FALSE(LlamarBool("EstaConstruyendoPuente", {Texto("Vandalos")}));
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(EntesTest, EachStrategyKindKeepsItsTypeAndAttitude) {
    struct Caso {
        const char* funcion;
        std::vector<CValorScript> argumentos;
        int32_t tipo;
        const char* actitud;
    };
    // Escaramuza appears twice because its attitude argument is optional. An empty attitude in the
    // table means that no file was given.
    const Caso casos[] = {
        {"CrearEstrategiaDefensiva", {}, ESTRATEGIA_DEFENSIVA, ""},
        {"CrearEstrategiaEscaramuza", {}, ESTRATEGIA_ESCARAMUZA, ""},
        {"CrearEstrategiaEscaramuza", {Texto("Agresiva")}, ESTRATEGIA_ESCARAMUZA, "Agresiva"},
        {"CrearEstrategiaDulmar", {}, ESTRATEGIA_DULMAR, ""},
        {"CrearEstrategiaBrovin", {}, ESTRATEGIA_BROVIN, ""},
        {"CrearEstrategia", {Texto("Prueba")}, ESTRATEGIA_PRUEBA, ""},
        {"CrearEstrategiaFendri", {}, ESTRATEGIA_FENDRI, ""},
        {"CrearEstrategiaPlayer", {}, ESTRATEGIA_PLAYER, ""},
        {"CrearEstrategiaScript", {Texto("Prudente")}, ESTRATEGIA_SCRIPT, "Prudente"},
    };
    for (const Caso& caso : casos) {
        CHandle* handle = LlamarHandle(caso.funcion, caso.argumentos);
        // Asserted before the handle is turned into a strategy, so a failed creation stops here
        // with the name of the built-in.
        ASSERT_NE(handle, nullptr) << caso.funcion;
        const CEstrategia* estrategia = Estrategia(handle);
        EXPECT_EQ(estrategia->GetTipo(), caso.tipo) << caso.funcion;
        const char* fichero = estrategia->DarFicheroActitud();
        // EXPECT_STREQ treats a null pointer and an empty string as different, so null is mapped
        // to an empty string first.
        EXPECT_STREQ(fichero ? fichero : "", caso.actitud) << caso.funcion;
        EXPECT_TRUE(estrategia->EstaInicializada());
        // Holds both when there is no brain yet and when there is one that hasn't been started. A
        // new strategy is initialized but has neither a running brain nor a side; those come from
        // StartEstrategia and AsignarEstrategia.
        EXPECT_FALSE(estrategia->DarCerebro() && estrategia->DarCerebro()->EstaInicializado());
        EXPECT_EQ(estrategia->DarCivilizacion(), nullptr);
    }
    // CrearEstrategia chooses the kind by name; an unknown name gives a null handle and one
    // diagnostic.
    EXPECT_EQ(LlamarHandle("CrearEstrategia", {Texto("Otra")}), nullptr);
    EXPECT_EQ(Diagnosticos(), (Lineas{"Estrategia [Otra] no reconocida!!!!"}));
}

TEST_F(EntesTest, AStrategyIsGivenStartedAndConfigured) {
    CHandle* handle = LlamarHandle("CrearEstrategiaEscaramuza", {});
    auto* escaramuza = static_cast<CEstrategiaEscaramuza*>(Estrategia(handle));
    // The side goes first and the strategy second. Swapped handles are refused with FALSE, which
    // the call below shows by passing the same two kinds in the right order.
    EXPECT_FALSE(LlamarBool("AsignarEstrategia", {Handle(handle), Handle(HandleCiv("Barbaros"))}));
    EXPECT_TRUE(LlamarBool("AsignarEstrategia", {Handle(HandleCiv("Barbaros")), Handle(handle)}));
    EXPECT_EQ(barbaros->DarEstrategia(), escaramuza);
    EXPECT_EQ(escaramuza->DarCivilizacion(), barbaros);
    // The brain starts here and not at creation or assignment. The calls below need it, since they
    // change the brain's own settings.
    Llamar("StartEstrategia", {Handle(handle)});
    EXPECT_TRUE(escaramuza->DarCerebro()->EstaInicializado());

    EXPECT_TRUE(escaramuza->DarReglasActivas());
    Llamar("EjecutarPlanificador", {Handle(handle), Logico(false)});
    EXPECT_FALSE(escaramuza->DarReglasActivas());
    // A script strategy takes the same call without a diagnostic and keeps its type.
    CHandle* script = NuevaEstrategia(nullptr);
    Llamar("EjecutarPlanificador", {Handle(script), Logico(false)});
    EXPECT_EQ(Estrategia(script)->GetTipo(), ESTRATEGIA_SCRIPT);

    CTiposTropa tipos;
    const std::string fichero = std::string(VARNHOLT_DATA) + "/Def/defTipoTropas.dat";
    ASSERT_EQ(LeerFicheroTiposTropa(&tipos, fichero.c_str()), 0);
    CCerebroIA& cerebro = *escaramuza->DarCerebro();
    // The brain now holds a pointer obtained from the local table of types, so it has to be
    // cleared before this test returns.
    cerebro.PonerDefTipoTropa(tipos.BuscarTipo("ESTANDAR", "Barbaros"));
    // Emptied so that the size and positions checked below count just what the SetValue calls add.
    cerebro.VaciarGruposEntrenar();
    // Both spellings of the variable add a group. Without a number the percentage is 1, as for
    // ARQUERO; MAQUINA gets 3. NAVES adds nothing and reports nothing, so two entries remain from
    // three calls.
    Llamar("SetValue", {Handle(handle), Texto("GRUPO_TROPAS_ENTRENAR"), Texto("ARQUERO")});
    Llamar("SetValue", {Handle(handle), Texto("GRUPOTROPAS_A_ENTRENAR"), Texto("MAQUINA"),
                        Real(3.0f)});
    Llamar("SetValue", {Handle(handle), Texto("GRUPO_TROPAS_ENTRENAR"), Texto("NAVES")});
    ASSERT_EQ(cerebro.DarGruposEntrenar().size(), 2u);
    EXPECT_STREQ(cerebro.DarGruposEntrenar()[0].grupo->nombre, "ARQUERO");
    EXPECT_EQ(cerebro.DarGruposEntrenar()[0].porcentajeDeseado, 1);
    EXPECT_EQ(cerebro.DarGruposEntrenar()[1].porcentajeInicial, 3);
    Llamar("ResetGruposTropasAEntrenar", {Handle(handle)});
    EXPECT_TRUE(cerebro.DarGruposEntrenar().empty());
    // Drops the pointer before the table goes out of scope, because the strategy is not deleted
    // here and would keep it.
    cerebro.PonerDefTipoTropa(nullptr);

    // The same built-in also writes the numbers of the attitude. 0.5 has an exact binary form, so
    // the float can be compared for equality.
    Llamar("SetValue", {Handle(handle), Texto("VENTAJA_MINIMA_ATAQUE"), Real(0.5f)});
    EXPECT_EQ(escaramuza->DarActitud()->ventajaMinimaAtaque, 0.5f);
    Llamar("SetParamEstrategia", {Handle(handle), Texto("AtaqueConjunto"), Logico(true)});
    EXPECT_TRUE(cerebro.DarParejaBandos()->TieneOpcion(0x20));
    // Covers each call so far, including the swapped handles and the NAVES group: those failures
    // are silent by design of the test.
    EXPECT_TRUE(Diagnosticos().empty());
    // Here the arguments have the right shape but wrong content: a variable that doesn't exist,
    // and a number where Correr needs a logical value.
    Llamar("SetValue", {Handle(handle), Texto("Valor"), Real(0.5f)});
    Llamar("SetParamEstrategia", {Handle(handle), Texto("Correr"), Real(2.0f)});
    EXPECT_EQ(Diagnosticos(), (Lineas{"La variable Valor no existe",
                                      "El parametro de Correr debe ser TRUE o FALSE"}));

    // Four malformed calls, one line each. SetValue checks the number of arguments before the
    // variable name, and a handle of a civilization doesn't pass for a strategy. The list lacks
    // the two earlier lines, so reading the diagnostics also empties them.
    Llamar("SetValue", {Handle(handle), Texto("Valor")});
    Llamar("SetValue", {Handle(HandleCiv("Barbaros")), Texto("Valor"), Real(1.0f)});
    Llamar("ResetGruposTropasAEntrenar", {Real(1.0f)});
    Llamar("SetParamEstrategia", {Real(1.0f)});
    EXPECT_EQ(Diagnosticos(), (Lineas{"Numero de parametros incorrecto",
                                      "parametro 0 no es un handle de tipo estrategia",
                                      "parametro 0 no es un handle de tipo estrategia",
                                      "El parametro 0 no es un handle de tipo Estrategia"}));
}

}  // namespace


namespace {

TEST_F(EntesTest, AStrategyAndATacticComeBackFromTheirSavedBlocks) {
    CHandle* handle = LlamarHandle("CrearEstrategiaScript", {Texto("Prudente")});
    CEstrategia* estrategia = Estrategia(handle);
    // The brain is started directly, as this strategy never goes through StartEstrategia, and the
    // tactic below is created on it.
    estrategia->IniciarCerebro();
    // 22 before 3 is deliberate input for the check after loading: a list that came back sorted
    // would fail it.
    estrategia->ProhibirTipoObjetivo(22);
    estrategia->ProhibirTipoObjetivo(3);
    char error[64] = "";
    const std::vector<CValorScript> argumentos = prueba::ValoresScript({"Vigias", "Romanos"});
    CTactica* tactica = CrearTacticaPorNombre(estrategia->DarCerebro(), "ReclutarTropas",
                                              argumentos.data(), 2, error, sizeof error);
    ASSERT_NE(tactica, nullptr);
    // Finished before saving, so that the loaded tactic must bring this state back from the file
    // and can't pass with the state of a new one.
    tactica->Finalizar();

    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    // The context carries the world and the brain that the saved blocks refer to, since neither
    // object receives them as separate arguments.
    contexto.PonerCerebroIA(estrategia->DarCerebro());
    const std::string ruta = prueba::RutaTemporal("entes", "ia.sav");
    ASSERT_EQ(prueba::Pasar(ruta, true,
                            [&](CArchivo* archivo) {
                                // The strategy is written first and the tactic second, and loading
                                // must follow the same order. An error from the first stops the
                                // chain and becomes the result.
                                const int e = estrategia->Serializar(archivo, &contexto);
                                return e != 0 ? e : tactica->Serialize(archivo, &contexto);
                            }),
              0);
    // Loading fills existing objects, so an object of each saved type is made first. Both belong
    // to this test, which deletes them below.
    CEstrategia* leida = CrearEstrategiaPorTipo(estrategia->GetTipo());
    CTactica* leidaTactica = CrearTacticaPorTipo(tactica->GetTipo());
    ASSERT_NE(leida, nullptr);
    ASSERT_NE(leidaTactica, nullptr);
    ASSERT_EQ(prueba::Pasar(ruta, false,
                            [&](CArchivo* archivo) {
                                const int e = leida->Serializar(archivo, &contexto);
                                return e != 0 ? e : leidaTactica->Serialize(archivo, &contexto);
                            }),
              0);
    EXPECT_EQ(leida->GetName(), std::string("CEstrategiaScript"));
    EXPECT_STREQ(leida->DarFicheroActitud(), "Prudente");
    ASSERT_NE(leida->DarCerebro(), nullptr);
    EXPECT_TRUE(leida->DarCerebro()->EstaInicializado());
    EXPECT_EQ(leida->DarTiposProhibidos(), (std::vector<int32_t>{22, 3}));
    EXPECT_EQ(leida->DarCerebro()->DarMundo(), &mundo);
    EXPECT_STREQ(leidaTactica->GetName(), "CTacticaReclutarTropas");
    EXPECT_EQ(leidaTactica->GetTipo(), TACTICA_RECLUTAR_TROPAS);
    EXPECT_TRUE(leidaTactica->EstaActiva()) << "a finished tactic loads active";
    EXPECT_TRUE(leidaTactica->HaTerminado());
    // The tactic has to end up on the loaded brain and not on the original one that the context
    // was given. This is why the strategy must be read before it.
    EXPECT_EQ(leidaTactica->DarCerebro(), leida->DarCerebro()) << "the brain loaded before it";
    CLista<int32_t> antes;
    CLista<int32_t> despues;
    // Only the number of troops is compared, not which troops they are.
    tactica->GetTropas(&antes);
    leidaTactica->GetTropas(&despues);
    EXPECT_EQ(despues.DarNumElementos(), antes.DarNumElementos());
    delete leida;
    delete leidaTactica;
    delete tactica;

    // A damaged count is refused.
    prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    // The four bytes come off the end, where the tactic's block was written, so the read has to
    // fail there and not return a partly loaded tactic as a success.
    bytes.resize(bytes.size() - 4);
    prueba::Escribir(ruta, bytes);
    // New objects again, so that nothing left from the first load can hide the failure.
    CTactica* rota = CrearTacticaPorTipo(TACTICA_RECLUTAR_TROPAS);
    CEstrategia* otra = CrearEstrategiaPorTipo(ESTRATEGIA_SCRIPT);
    EXPECT_NE(prueba::Pasar(ruta, false,
                            [&](CArchivo* archivo) {
                                const int e = otra->Serializar(archivo, &contexto);
                                return e != 0 ? e : rota->Serialize(archivo, &contexto);
                            }),
              0);
    delete rota;
    delete otra;
    std::remove(ruta.c_str());
}

}  // namespace
