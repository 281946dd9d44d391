// The group tactic base on the groups' sample world: the abort once no live troop is left, who
// may join, the troop operations through the group, enemies near the group, the save record
// with and without a group, and the group keywords scripts set.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/groups/AccionSinCombate.h"
#include "ai/groups/ModoCombateGrupo.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaBatallon.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"

namespace {

// Supplies just the name and the type number, so what the tests exercise through it is the code of
// CTacticaBatallon itself.
class CTacticaGrupoPrueba : public CTacticaBatallon {
public:
    const char* GetName() const override { return "CTacticaGrupoPrueba"; }
    int32_t GetTipo() const override { return 98; }
};

// Two tactics share one brain here: tactica is initialised for each test, while leida stays
// without Init so that a record can be loaded into an untouched object.
class TacticaBatallonTest : public BatallonPrueba {
protected:
    // The base fixture goes first because Init is handed its brain; the tactics are ended in
    // TearDown before the base takes its part down.
    void SetUp() override {
        BatallonPrueba::SetUp();
        ASSERT_EQ(tactica.Init(cerebro), 0);
    }
    void TearDown() override {
        // End runs here even on a tactic that was never initialised or has already been ended, so
        // it has to tolerate both.
        tactica.End();
        leida.End();
        BatallonPrueba::TearDown();
    }

    // The world steps, then the tactic, n times.
    void Avanzar(int n) {
        for (int i = 0; i < n; i++) {
            mundo.Actualizar();
            tactica.Update();
        }
    }
    int SetParam(std::initializer_list<prueba::TArgumentoScript> argumentos) {
        const std::vector<CValorScript> valores = prueba::ValoresScript(argumentos);
        // Emptied before each call, so an empty message afterwards proves that this call wrote
        // none, and no text from an earlier keyword can pass for a new one.
        mensaje[0] = '\0';
        return tactica.SetParam(valores.data(), int(valores.size()), mensaje, sizeof mensaje);
    }
    prueba::TBytesArchivo Guardar(CTactica* cual) {
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(cerebro);
        // EXPECT and not ASSERT, because the fatal form works only in functions returning void; a
        // failed save is reported and the test goes on with whatever bytes the file holds.
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) { return cual->Serialize(a, &contexto); }),
                  0);
        return prueba::Leer(ruta);
    }
    // Writes the bytes to the same path Guardar uses and hands back the result unchecked, since
    // some callers demand 0 and others demand a failure.
    int Cargar(CTactica* cual, const prueba::TBytesArchivo& bytes) {
        prueba::Escribir(ruta, bytes);
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(cerebro);
        return prueba::Pasar(ruta, false,
                             [&](CArchivo* a) { return cual->Serialize(a, &contexto); });
    }
    // Dereferences the group without a check, so call it only while tactica has one, that is
    // between Init and End.
    CParejaBandosGrupo& Pareja() { return *tactica.DarBatallon()->DarParametros(); }
    // A named troop of Roma in the tactic's group.
    CTropa* Miembro(const char* nombre, float x, float z) {
        CTropa* tropa = Romana(x, z);
        // The name goes to the world because the troop keywords find their troop by it; a member
        // added without one could not be addressed by SetParam.
        mundo.RegistrarNombreEnte(tropa, nombre);
        tactica.AddTropa(tropa->DarHandle(), nullptr);
        return tropa;
    }

    CTacticaGrupoPrueba tactica;
    CTacticaGrupoPrueba leida;
    char mensaje[256] = {};
    // One path serves both directions, so a record survives the next save only through the byte
    // vector Guardar returns.
    std::string ruta = prueba::RutaTemporal("tactica_batallon", "registro");
};

TEST_F(TacticaBatallonTest, InitGivesTheTacticItsOwnGroupOnTheBrainsSide) {
    ASSERT_NE(tactica.DarBatallon(), nullptr);
    EXPECT_TRUE(tactica.DarBatallon()->EstaActivo());
    EXPECT_EQ(tactica.DarBatallon()->DarCivilizacion(), roma);
    EXPECT_EQ(tactica.DarSubEstado(), E_SUB_BASE_ESPERANDO_TROPAS);
    tactica.End();
    EXPECT_EQ(tactica.DarBatallon(), nullptr);
    EXPECT_FALSE(tactica.EstaActiva());
    // A second End on the ended tactic must do nothing harmful; TearDown then makes it a third.
    tactica.End();
}

TEST_F(TacticaBatallonTest, ATacticWithoutALiveTroopAbortsAtItsNextUpdate) {
    Avanzar(1);
    EXPECT_EQ(tactica.DarEstado(), E_BASE_ABORTADO) << "also before any troop came";

    // Init on the aborted tactic puts it back to work, so the same object can go through the
    // second case, where a troop did come and was lost.
    ASSERT_EQ(tactica.Init(cerebro), 0);
    CTropa* romana = Romana(10.0f, 10.0f);
    tactica.AddTropa(romana->DarHandle(), nullptr);
    Avanzar(2);
    EXPECT_EQ(tactica.DarEstado(), E_BASE_RUN);
    EXPECT_TRUE(tactica.TieneTropas());
    mundo.DestruirTropa(romana);
    // Avanzar steps the world before the tactic, so the update already meets a group whose one
    // troop is gone.
    Avanzar(1);
    EXPECT_EQ(tactica.DarEstado(), E_BASE_ABORTADO);
    EXPECT_FALSE(tactica.TieneTropas()) << "so its owner deletes it";
}

TEST_F(TacticaBatallonTest, OnlyTroopsJoinAndOnlyWhileTheActionTakesThem) {
    // A village has a valid handle but is no troop, and -1 names nothing; either way the group
    // must stay at 0 members.
    const CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(40.0f, 40.0f));
    ASSERT_NE(pueblo, nullptr);
    tactica.AddTropa(pueblo->DarHandle(), nullptr);
    tactica.AddTropa(-1, nullptr);
    EXPECT_EQ(tactica.DarBatallon()->NumMiembros(0, false), 0);

    CTropa* primera = Romana(10.0f, 10.0f);
    tactica.AddTropa(primera->DarHandle(), nullptr);
    EXPECT_TRUE(tactica.ContieneTropa(primera->DarHandle()));
    // A hold without combat (type 8) and a gather-and-advance (type 11) refuse newcomers.
    auto* sinCombate = new CAccionBatallonSinCombate;
    ASSERT_EQ(sinCombate->Init(tactica.DarBatallon(), &mundo, roma), 0);
    // The action is handed to the group and not deleted here.
    tactica.DarBatallon()->PonerAccion(sinCombate);
    CTropa* tarde = Romana(14.0f, 10.0f);
    tactica.AddTropa(tarde->DarHandle(), nullptr);
    EXPECT_FALSE(tactica.ContieneTropa(tarde->DarHandle()));
    // This order replaces the hold without combat, so the same latecomer is refused a second time
    // under the other action type.
    tactica.DarBatallon()->ReunirYMover(CrearVector2D(30.0f, 30.0f), E_ACTITUD_OFENSIVA);
    ASSERT_EQ(tactica.DarBatallon()->DarTipoAccion(), 11);
    tactica.AddTropa(tarde->DarHandle(), nullptr);
    EXPECT_FALSE(tactica.ContieneTropa(tarde->DarHandle()));
    // A gathering still under way counts as unfinished, whereas a group with no action at all, as
    // in the next test, answers that it has finished.
    EXPECT_FALSE(tactica.HaTerminadoAccion());
}

TEST_F(TacticaBatallonTest, TheTroopOperationsAnswerFromTheGroup) {
    CTropa* a = Romana(10.0f, 10.0f);
    CTropa* b = Romana(14.0f, 10.0f);
    tactica.AddTropa(a->DarHandle(), nullptr);
    tactica.AddTropa(b->DarHandle(), nullptr);
    CLista<int32_t> tropas;
    // A stray entry put in beforehand: the count of 2 below holds only if GetTropas empties the
    // list before filling it, and the head and tail then show the joining order.
    tropas.AnyadirAlFinal(999);
    tactica.GetTropas(&tropas);
    ASSERT_EQ(tropas.DarNumElementos(), 2);
    EXPECT_EQ(tropas.DarCabeza()->elemento, a->DarHandle());
    EXPECT_EQ(tropas.DarCola()->elemento, b->DarHandle());
    // The mean of x 10 and x 14 is 12; the tolerance of 1 leaves room for small shifts in where
    // the troops stand.
    const TVector2D posicion = tactica.GetPosicion();
    EXPECT_NEAR(posicion.x, 12.0f, 1.0f);
    EXPECT_NEAR(posicion.z, 10.0f, 1.0f);
    EXPECT_TRUE(tactica.HaTerminadoAccion()) << "no action";
    // Without an action the attitude keyword is accepted but has nowhere to go, so the attitude
    // stays E_ACTITUD_NINGUNA. The keyword test gives the group a move order first, and there the
    // same word takes effect.
    EXPECT_EQ(SetParam({"ActitudBatallon", "Ofensiva"}), 0) << "taken, nothing to set";
    EXPECT_EQ(tactica.DarBatallon()->DarActitud(), E_ACTITUD_NINGUNA);
    EXPECT_FALSE(tactica.EstaCombatiendo());
    // The result tells whether the troop was a member, so removing it a second time answers false.
    EXPECT_TRUE(tactica.QuitarTropa(a->DarHandle()));
    EXPECT_FALSE(tactica.QuitarTropa(a->DarHandle()));
    EXPECT_FALSE(tactica.ContieneTropa(a->DarHandle()));
}

TEST_F(TacticaBatallonTest, EnemiesCountAsNearWithinTwentyOfTheGroupsMeanPosition) {
    // The mean of 18 and 22 is 20, so the enemy at 39.9 is 19.9 away and counts, and at 40.1 it is
    // 20.1 away and does not. Measured from the front member at 22, both positions would be within
    // twenty, which is how the test tells the mean from the nearest troop.
    tactica.AddTropa(Romana(18.0f, 20.0f)->DarHandle(), nullptr);
    tactica.AddTropa(Romana(22.0f, 20.0f)->DarHandle(), nullptr);
    CTropa* enemiga = Germana(39.9f, 20.0f, 4);
    EXPECT_TRUE(tactica.HayEnemigosCerca());
    enemiga->PonerPosicion3D(CrearVector3(40.1f, 0.0f, 20.0f));
    EXPECT_FALSE(tactica.HayEnemigosCerca());
}

TEST_F(TacticaBatallonTest, AGroupAndItsMembersComeBackFromTheRecordByteForByte) {
    CTropa* a = Miembro("Prima", 10.0f, 10.0f);
    Miembro("Secunda", 14.0f, 10.0f);
    // The order, the option and the limit on Prima put an action, group parameters and member data
    // into the record, so the round trip covers more than an idle group.
    tactica.DarBatallon()->MoverAPunto(CrearVector2D(40.0f, 40.0f), 0.0f, E_ACTITUD_DEFENSIVA);
    ASSERT_EQ(SetParam({"AtaqueConjunto", true}), 0);
    ASSERT_EQ(SetParam({"DistMaxEnemigo", "Prima", 30.0f}), 0);
    Avanzar(3);
    const prueba::TBytesArchivo bytes = Guardar(&tactica);
    // leida has had no Init, so the load itself has to build the group, its members and its
    // action.
    ASSERT_EQ(Cargar(&leida, bytes), 0);
    EXPECT_TRUE(leida.EstaActiva());
    ASSERT_NE(leida.DarBatallon(), nullptr);
    EXPECT_TRUE(leida.ContieneTropa(a->DarHandle()));
    EXPECT_EQ(leida.DarBatallon()->DarTipoAccion(), tactica.DarBatallon()->DarTipoAccion());
    EXPECT_TRUE(leida.DarBatallon()->DarParametros()->TieneOpcion(PAREJA_ATAQUE_CONJUNTO));
    // Saving the loaded copy again also covers state that no getter above shows: a field lost on
    // loading would change the bytes.
    EXPECT_EQ(Guardar(&leida), bytes);

    // Every cut of the record fails the load cleanly.
    for (size_t corte : {size_t(4), size_t(17), bytes.size() / 2, bytes.size() - 1}) {
        // A new tactic for each cut, so nothing left from an earlier failed load can affect the
        // next. The cuts fall inside the 16-byte base part (4), one byte past it (17), halfway,
        // and one byte before the end.
        CTacticaGrupoPrueba rota;
        EXPECT_NE(Cargar(&rota, prueba::TBytesArchivo(bytes.begin(), bytes.begin() + corte)), 0)
            << corte;
    }
}

TEST_F(TacticaBatallonTest, ATacticSavedWithoutAGroupLoadsWithoutOneAndChangesNothing) {
    // Never initialised, so it has no group, and Serialize has to record that absence instead of
    // following a null pointer.
    CTacticaGrupoPrueba vacia;
    const prueba::TBytesArchivo bytes = Guardar(&vacia);
    ASSERT_EQ(Cargar(&leida, bytes), 0);
    // Loading marks the tactic active even though neither object ever went through Init.
    EXPECT_TRUE(leida.EstaActiva());
    EXPECT_EQ(leida.DarBatallon(), nullptr);
    EXPECT_EQ(Guardar(&leida), bytes);

    const std::vector<CValorScript> correr = prueba::ValoresScript({"Correr", true});
    // With no group to set, a group keyword is still taken with 0.
    EXPECT_EQ(leida.SetParam(correr.data(), 2, mensaje, sizeof mensaje), 0);
    EXPECT_FALSE(leida.HayEnemigosCerca());
    EXPECT_FALSE(leida.HaTerminadoAccion());
    EXPECT_FALSE(leida.TieneTropas());
    CTropa* romana = Romana(10.0f, 10.0f);
    mundo.RegistrarNombreEnte(romana, "Sola");
    // Joining needs a group, so the call leaves the troop out and reports nothing.
    leida.AddTropa(romana->DarHandle(), nullptr);
    EXPECT_FALSE(leida.ContieneTropa(romana->DarHandle()));
    const std::vector<CValorScript> noCombate = prueba::ValoresScript({"NoCombate", "Sola", true});
    // Unlike the group keyword above, a troop keyword fails here: the name leads to a living
    // troop, but without a group it cannot be a member.
    EXPECT_EQ(leida.SetParam(noCombate.data(), 3, mensaje, sizeof mensaje), 1);
    EXPECT_STREQ(mensaje, "La tropa no pertenece a la tactica");
    // A missing group ends the tactic in the same way as a group without troops.
    leida.Update();
    EXPECT_EQ(leida.DarEstado(), E_BASE_ABORTADO);
}

TEST_F(TacticaBatallonTest, TheGroupKeywordsSetTheGroupOrSayWhatIsWrong) {
    // Three names for three answers: Prima is a member, Ajena is a troop outside the group, and
    // Castro is a village, which exists as an entity but not as a troop.
    CTropa* prima = Miembro("Prima", 10.0f, 10.0f);
    CTropa* ajena = Romana(30.0f, 30.0f);
    mundo.RegistrarNombreEnte(ajena, "Ajena");
    const CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(50.0f, 50.0f));
    ASSERT_NE(pueblo, nullptr);
    mundo.RegistrarNombreEnte(const_cast<CPueblo*>(pueblo), "Castro");
    // Gives the group an action whose attitude the keywords can change; it starts as offensive, so
    // the defensive value checked at the end must come from the table.
    tactica.DarBatallon()->MoverAPunto(CrearVector2D(40.0f, 40.0f), 0.0f, E_ACTITUD_OFENSIVA);
    // Points at the member's own record, so the checks after the loop read what the keywords left
    // in it.
    const CParejaBandosTropa* limites = tactica.DarBatallon()->DarDatosMiembro(prima->DarHandle());
    ASSERT_NE(limites, nullptr);

    struct TCaso {
        // An initializer_list does not own its elements. These stay alive as long as casos does; a
        // TCaso copied out of this function would refer to dead arrays.
        std::initializer_list<prueba::TArgumentoScript> argumentos;
        const char* mensaje;  // null: accepted
    };
    // The rows act on one group in this order, so their effects add up for the checks after the
    // loop. Spelling counts: "atacarzona" in lower case is treated like the unknown "Volar" and
    // accepted with 0, while "AtacarZona" with the same zone is an error.
    const TCaso casos[] = {
        {{}, "Error en los parametros"},
        {{2.0f, "Defensiva"}, "Error en los parametros"},
        {{"ActitudBatallon", "Defensiva"}, nullptr},
        {{"ActitudBatallon", "Neutral"}, "La actitud no existe"},
        {{"ActitudBatallon", 2.0f}, "La actitud debe ser una cadena"},
        {{"ProtegerEnte", "Nadie", 1.0f}, "El ente no existe"},
        {{"ProtegerEnte", "Castro"}, "Error en los parametros"},
        {{"ProtegerGrupo", "NadieLoLleva", 1.0f}, "No hay tropas en ese grupo"},
        {{"AtacarTipo", "PESADAS", 5.0f}, nullptr},
        {{"AtacarTipo", "NINGUNO", 5.0f}, "El tipo de tropa no existe"},
        {{"AtaqueConjunto", 1.0f}, "El parametro de AtaqueConjunto debe ser TRUE o FALSE"},
        {{"AtaqueConjunto", true}, nullptr},
        {{"AtacarFortaleza", "Alesia"}, "La fortaleza no existe"},
        {{"AtacarZona", "Ninguna"}, "La zona no existe"},
        {{"NoCombate", "Ajena", true}, "La tropa no pertenece a la tactica"},
        {{"NoCombate", "Castro", true}, "La tropa no existe"},
        {{"NoCombate", "Prima"}, "Error en los parametros"},
        {{"DistEnemigoNoLimite", 3.0f}, "Se debe dar el nombre de una tropa"},
        {{"DistMaxEnemigo", "Prima", 30.0f}, nullptr},
        {{"UsarCombateListo"}, "Falta el booleano"},
        {{"UsarCombateListo", false}, nullptr},
        {{"ParamsAIDistancia", "Foo"},
         "Se ha producido un error al poner los parametros de distancia"},
        {{"atacarzona", "Ninguna"}, nullptr},
        {{"AtaqueSelectivo", true}, nullptr},
        {{"Volar", 1.0f}, nullptr},
    };
    for (const TCaso& caso : casos) {
        // Only labels a failure. The size is tested first because an empty list has no first
        // element to read, and a row that starts with a number has no word to show.
        const std::string nombre =
            caso.argumentos.size() && std::holds_alternative<const char*>(*caso.argumentos.begin())
                ? std::get<const char*>(*caso.argumentos.begin())
                : "(sin palabra)";
        EXPECT_EQ(SetParam(caso.argumentos), caso.mensaje ? 1 : 0) << nombre;
        EXPECT_STREQ(mensaje, caso.mensaje ? caso.mensaje : "") << nombre;
    }
    // Set by the "Defensiva" row; the two refused attitudes after it must not have disturbed it.
    EXPECT_EQ(tactica.DarBatallon()->DarActitud(), E_ACTITUD_DEFENSIVA);
    EXPECT_GT(Pareja().DarAtacar().DarDefiniciones().DarNumElementos(), 0);
    // Neither ProtegerEnte nor ProtegerGrupo got through, so a refused keyword leaves no half-made
    // entry behind.
    EXPECT_EQ(Pareja().DarProteger().DarTropas().DarNumElementos(), 0);
    EXPECT_TRUE(Pareja().TieneOpcion(PAREJA_ATAQUE_CONJUNTO));
    EXPECT_FALSE(Pareja().TieneOpcion(PAREJA_ATAQUE_SELECTIVO)) << "the strategies' own";
    EXPECT_EQ(Pareja().DarZonas().DarNumElementos(), 0);
    // Equality with the single bit also shows that the refused NoCombate rows set nothing on
    // Prima.
    EXPECT_EQ(limites->DarBitsPropios(), uint32_t(PAREJA_TROPA_DISTANCIA_ENEMIGO));
    EXPECT_EQ(limites->DarDistanciaMaxEnemigo(), 30.0f);
    EXPECT_FALSE(Pareja().DarCombateListo());
    // Turning UsarCombateListo off still leaves the group with a combat mode, the simple one.
    ASSERT_NE(tactica.DarBatallon()->DarMovimientoGrupo()->DarModo(), nullptr);
    EXPECT_EQ(tactica.DarBatallon()->DarMovimientoGrupo()->DarModo()->GetTipo(),
              MODO_COMBATE_SIMPLE);
}

TEST_F(TacticaBatallonTest, TheSingleTroopKeywordsSetAndClearTheMembersLimits) {
    CTropa* prima = Miembro("Prima", 10.0f, 10.0f);
    const CParejaBandosTropa* limites = tactica.DarBatallon()->DarDatosMiembro(prima->DarHandle());
    ASSERT_NE(limites, nullptr);
    struct TCaso {
        std::initializer_list<prueba::TArgumentoScript> argumentos;
        // The whole set of bits expected after the row, not just the one it changes.
        uint32_t bits;
    };
    // The rows build on each other: NoCombate and PuedeHuir are both set, then NoCombate with
    // false takes back its own bit and leaves the other. The two limits come and go the same way,
    // ending with PuedeHuir alone.
    const TCaso casos[] = {
        {{"NoCombate", "Prima", true}, PAREJA_TROPA_SIN_COMBATE},
        {{"PuedeHuir", "Prima", true}, PAREJA_TROPA_SIN_COMBATE | PAREJA_TROPA_PUEDE_HUIR},
        {{"NoCombate", "Prima", false}, PAREJA_TROPA_PUEDE_HUIR},
        {{"MaxMovimiento", "Prima", 12.5f},
         PAREJA_TROPA_PUEDE_HUIR | PAREJA_TROPA_MOVIMIENTO_LIMITADO},
        {{"DistMaxEnemigo", "Prima", 8.0f},
         PAREJA_TROPA_PUEDE_HUIR | PAREJA_TROPA_MOVIMIENTO_LIMITADO |
             PAREJA_TROPA_DISTANCIA_ENEMIGO},
        {{"MovimientoNoLimite", "Prima"}, PAREJA_TROPA_PUEDE_HUIR | PAREJA_TROPA_DISTANCIA_ENEMIGO},
        {{"DistEnemigoNoLimite", "Prima"}, PAREJA_TROPA_PUEDE_HUIR},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(SetParam(caso.argumentos), 0) << mensaje;
        EXPECT_EQ(limites->DarBitsPropios(), caso.bits);
    }
    // Lifting a limit clears its bit but leaves the number in place, so whether a limit applies
    // has to be read from the bits and not from the value.
    EXPECT_EQ(limites->DarMaxMovimiento(), 12.5f);
    EXPECT_EQ(limites->DarDistanciaMaxEnemigo(), 8.0f);
}

}  // namespace
