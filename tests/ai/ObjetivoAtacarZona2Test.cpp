// The zone attack objective: its powers from the attitude and the remembered enemies, the troops
// it keeps and offers, its script parameters, its state following its tactic's, its priority and
// its save record.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/ObjetivoAtacarZona2.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "tests/ai/ObjetivosBatallonPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "troops/Tropa.h"

namespace {

// Drives a zone attack objective on a small battalion world and checks how it turns the attitude's
// thresholds and the remembered enemies into a minimum and a desired power. The fixture pins the
// thresholds and empties the memory, so a test's own changes decide the numbers. Powers are worked
// out when the objective starts or updates, so memory and attitude must be set before that call to
// count. Later tests follow what depends on those powers and on the tactic inside: the troops
// offered to others, the priority, the copied state and the saved record.
class ObjetivoAtacarZona2Test : public ObjetivosBatallonPrueba {
protected:
    void SetUp() override {
        ObjetivosBatallonPrueba::SetUp();
        actitud = cerebro->DarActitud();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // attitude without checking it again.
        ASSERT_NE(actitud, nullptr);
        // The attitude file's values, whatever the difficulty makes of the floor.
        actitud->potMinLanzarAtaque = 10000;
        actitud->ventajaMinimaAtaque = 1.0f;
        actitud->ventajaDeseadaAtaque = 2.0f;
        // The powers come from what is remembered, so a leftover sighting would shift the expected
        // numbers.
        cerebro->DarMemoria()->DarTropasVistas().clear();
    }

    // A zone attack of the variant holding the troops, not started.
    CObjetivoAtacarZona2* Ataque(std::initializer_list<CTropa*> tropas, bool porMapa = true) {
        CObjetivoAtacarZona2* ataque =
            Registrar(CrearObjetivoClase<CObjetivoAtacarZona2>(cerebro, porMapa));
        // The troops are handed over through the manager only when creation worked; otherwise the
        // caller gets the null back.
        if (ataque) {
            Dar(Gestor(), ataque, tropas);
        }
        return ataque;
    }
    // An enemy the brain remembers at the point.
    void Recordar(float x, float z, int32_t potencia) {
        TInfoTropaVista vista;
        // The id is made up from the list's length: 5000 for the first sighting, 5001 for the
        // second. It stays distinct as long as entries are only appended, and it is not the handle
        // of a troop in the world.
        vista.id = 5000 + int32_t(cerebro->DarMemoria()->DarTropasVistas().size());
        vista.jugador = germania->DarIndice();
        vista.potencia = potencia;
        vista.posicion = CrearVector2D(x, z);
        cerebro->DarMemoria()->DarTropasVistas().push_back(vista);
    }
    // The power of one legionary.
    int32_t PotenciaSoldado() {
        // The troop exists just long enough to be measured. It is destroyed so that it cannot take
        // part in the test that asked for the figure.
        CTropa* uno = Romana(60.0f, 60.0f, 1);
        const int32_t potencia = PotenciaTropa(uno);
        mundo.DestruirTropa(uno);
        return potencia;
    }

    TActitudIA* actitud = nullptr;
};

TEST_F(ObjetivoAtacarZona2Test, InitMakesTheTacticOfTheVariantAndCopiesTheAdvantages) {
    // These differ from the 1.0 and 2.0 of SetUp, so matching values show that they were read when
    // the objective was created. They are exact in binary, which allows plain equality.
    actitud->ventajaMinimaAtaque = 1.25f;
    actitud->ventajaDeseadaAtaque = 2.5f;
    for (const bool porMapa : {true, false}) {
        CObjetivoAtacarZona2* ataque = Ataque({}, porMapa);
        ASSERT_NE(ataque->DarTactica(), nullptr);
        EXPECT_EQ(ataque->DarTactica()->DarVariante(),
                  porMapa ? VARIANTE_LANZAR_MAPA_INFLUENCIA : VARIANTE_LANZAR_PUNTO);
        EXPECT_EQ(ataque->DarTactica()->DarPeriodoAtaqueActual(),
                  ataque->DarTactica()->DarPeriodoAtaque()) << "periods 0 take the defaults";
        EXPECT_EQ(ataque->DarVentajaMinimaAtaque(), 1.25f);
        EXPECT_EQ(ataque->DarVentajaDeseadaAtaque(), 2.5f);
        // The attitude's floor of 10000 is already set, yet both powers are 0: creation copies the
        // advantages but leaves the powers to the first start or update.
        EXPECT_EQ(ataque->DarPotenciaMinimaAtaque(), 0);
        EXPECT_EQ(ataque->PotenciaDeseada(), 0);
        EXPECT_FALSE(ataque->EstaAsentado());
    }
}

TEST_F(ObjetivoAtacarZona2Test, PowersComeFromTheRememberedEnemiesAndTheAttitude) {
    Recordar(50.0f, 50.0f, 8000);
    CObjetivoAtacarZona2* ataque = Ataque({Romana(10.0f, 10.0f)});
    ataque->Comenzar();
    // The remembered 8000 times the minimum advantage 1.0 is 8000, below the floor, so the floor
    // of 10000 stands. Times the desired advantage 2.0 it is 16000, which is above the floor and
    // is used as it is.
    EXPECT_EQ(ataque->DarPotenciaMinimaAtaque(), 10000);
    EXPECT_EQ(ataque->PotenciaDeseada(), 16000);

    // Each step takes the current memory.
    Recordar(52.0f, 50.0f, 2000);
    // The two sightings now add up to 10000: times 1.0 that just equals the floor, and times 2.0
    // it gives 20000.
    ataque->Update();
    EXPECT_EQ(ataque->DarPotenciaMinimaAtaque(), 10000);
    EXPECT_EQ(ataque->PotenciaDeseada(), 20000);
}

TEST_F(ObjetivoAtacarZona2Test, TheTroopsUpToTheMinimumStayAndTheRestAreFreeWhileNotFighting) {
    // Powers 4, 4 and 3 units of a soldier's power against a minimum of 6 or 0.
    const int32_t soldado = PotenciaSoldado();
    ASSERT_GT(soldado, 0);
    struct TCaso {
        const char* nombre;
        int32_t minimo;  // in soldiers
        bool combatiendo;
        std::vector<int> libres;  // indices of the troops listed
    };
    // Troops are kept in order until their sum reaches the minimum. For 6, the first gives 4 and
    // the second brings it to 8, so the third is free. For 0 nothing has to be kept, and a fight
    // overrides the count by holding them all.
    const TCaso casos[] = {
        {"minimum 6: the third is free", 6, false, {2}},
        {"minimum 0: every troop is free", 0, false, {0, 1, 2}},
        {"fighting: none is free", 0, true, {}},
    };
    // Troops of earlier cases stay in the world, so each case gets its own column: x is 8, then
    // 16, then 24.
    float x = 8.0f;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const std::vector<CTropa*> tropas{Romana(x, 8.0f, 4), Romana(x, 14.0f, 4),
                                          Romana(x, 20.0f, 3)};
        x += 8.0f;
        // The minimum is scaled by the measured power of a soldier, so the cases do not depend on
        // the unit's actual figures.
        actitud->potMinLanzarAtaque = caso.minimo * soldado;
        CObjetivoAtacarZona2* ataque = Ataque({tropas[0], tropas[1], tropas[2]});
        // Nothing is remembered: the start finds no target and gives no order.
        ataque->Comenzar();
        ASSERT_EQ(ataque->DarPotenciaMinimaAtaque(), caso.minimo * soldado);
        if (caso.combatiendo) {
            // An enemy next to them, remembered: the tactic goes for it and engages it.
            const CTropa* enemiga = Germana(x - 4.0f, 14.0f);
            // Remembered with power 0, it serves as a target without raising the minimum, which
            // must stay 0 for this case.
            Recordar(enemiga->DarPosicion2D().x, enemiga->DarPosicion2D().z, 0);
            // The first start found nothing to attack, so the objective is started again now that
            // the memory holds a target.
            ataque->Comenzar();
            // The number of steps until contact is not fixed, so the loop stops at the first sign
            // of combat and gives up after 400. The assertion after it reports a fight that did
            // not begin.
            for (int i = 0; i < 400 && !ataque->DarTactica()->EstaCombatiendo(); i++) {
                PasosObjetivo(ataque, 1);
            }
        }
        ASSERT_EQ(ataque->DarTactica()->EstaCombatiendo(), caso.combatiendo);
        // The list starts with a stale entry. It must be gone afterwards, even when no troop is
        // free, which shows that listing replaces the contents instead of appending.
        std::vector<TTropaLibreListada> lista{{nullptr, 5.0f}};
        ataque->ListarTropasLibres(&lista);
        std::vector<CTropa*> esperadas;
        for (int i : caso.libres) {
            esperadas.push_back(tropas[size_t(i)]);
        }
        std::vector<CTropa*> listadas;
        for (const TTropaLibreListada& entrada : lista) {
            listadas.push_back(entrada.tropa);
            EXPECT_EQ(entrada.valor, 0.0f);
        }
        EXPECT_EQ(listadas, esperadas);
    }
}

TEST_F(ObjetivoAtacarZona2Test, OnlyTheTwoAdvantagesAreParametersAndThePowersIgnoreThem) {
    using prueba::ValoresScript;
    struct TCaso {
        std::vector<CValorScript> valores;
        int resultado;
        const char* mensaje;
    };
    // A keyword must match exactly, capitals included, and come with a value. A lone keyword, or a
    // number in the keyword's place, is a wrong parameter list and not an unknown name.
    const TCaso casos[] = {
        {ValoresScript({"VENTAJA_MINIMA_ATAQUE", 3.0f}), 0, ""},
        {ValoresScript({"VENTAJA_DESEADA_ATAQUE", 4.5f}), 0, ""},
        {ValoresScript({"PuedeRetirarse", true}), 1, "Parametro desconocido"},
        {ValoresScript({"ventaja_minima_ataque", 1.0f}), 1, "Parametro desconocido"},
        {ValoresScript({"VENTAJA_MINIMA_ATAQUE"}), 1, "Parametros Incorrectos"},
        {ValoresScript({1.0f, 2.0f}), 1, "Parametros Incorrectos"},
    };
    Recordar(50.0f, 50.0f, 8000);
    CObjetivoAtacarZona2* ataque = Ataque({Romana(10.0f, 10.0f)});
    // The cases share one objective, so the accepted values remain for the checks after the loop.
    // The message buffer starts empty each time, which shows that an accepted call writes nothing
    // to it.
    for (const TCaso& caso : casos) {
        char mensaje[kLongitudMensajeIA] = "";
        EXPECT_EQ(ataque->SetParam(caso.valores.data(), int(caso.valores.size()), mensaje,
                                   sizeof mensaje),
                  caso.resultado)
            << caso.mensaje;
        EXPECT_STREQ(mensaje, caso.mensaje);
    }
    EXPECT_TRUE(ataque->PuedeRetirarse()) << "the base's keywords are not taken";
    EXPECT_EQ(ataque->DarVentajaMinimaAtaque(), 3.0f);
    EXPECT_EQ(ataque->DarVentajaDeseadaAtaque(), 4.5f);

    // With the script's advantages the 8000 remembered would give 24000 and 36000. The results
    // stay at 10000 and 16000, from the attitude's 1.0 and 2.0.
    ataque->Comenzar();
    ataque->Update();
    EXPECT_EQ(ataque->DarPotenciaMinimaAtaque(), 10000);
    EXPECT_EQ(ataque->PotenciaDeseada(), 16000);
    const auto* leido = static_cast<CObjetivoAtacarZona2*>(ComprobarIdaYVuelta(ataque));
    EXPECT_EQ(leido->DarVentajaMinimaAtaque(), 3.0f);
    EXPECT_EQ(leido->DarPotenciaMinimaAtaque(), 10000);
}

TEST_F(ObjetivoAtacarZona2Test, TheObjectiveFollowsItsTacticsStateAndComesBackWithIt) {
    CTropa* tropa = Romana(10.0f, 10.0f);
    CObjetivoAtacarZona2* ataque = Ataque({tropa});
    CTacticaLanzarAtaque* tactica = ataque->DarTactica();
    ataque->Comenzar();
    ataque->Update();
    ASSERT_EQ(ataque->GetEstado(), E_BASE_RUN);

    // The tactic's group loses its troop: the tactic aborts, and the objective with it.
    ASSERT_TRUE(tactica->QuitarTropa(tropa->DarHandle()));
    ataque->Update();
    EXPECT_EQ(tactica->DarEstado(), E_BASE_ABORTADO);
    EXPECT_EQ(ataque->GetEstado(), E_BASE_ABORTADO);

    // Running again brings it back.
    tactica->AddTropa(tropa->DarHandle(), nullptr);
    ASSERT_EQ(tactica->Reanudar(), 0);
    ataque->Update();
    EXPECT_EQ(ataque->GetEstado(), E_BASE_RUN);

    // Ending the tactic is likewise passed on by the objective's update, so the state is checked
    // after that call.
    tactica->Finalizar();
    ataque->Update();
    EXPECT_EQ(ataque->GetEstado(), E_BASE_FINALIZADO);
}

TEST_F(ObjetivoAtacarZona2Test, PriorityIsTheGroupsPowerOverTheDesiredPowerAtMostOne) {
    CTropa* tropa = Romana(10.0f, 10.0f);
    const int32_t potencia = PotenciaTropa(tropa);
    ASSERT_GT(potencia, 0);
    CObjetivoAtacarZona2* ataque = Ataque({tropa});
    struct TCaso {
        const char* nombre;
        int32_t suelo;  // the attitude's floor, with nothing remembered: the desired power
        float prioridad;
    };
    // The group's power p over 4p gives 0.25, and p over p / 2 gives about 2, cut to 1. A desired
    // power of 0 gives full priority instead of a division by zero.
    const TCaso casos[] = {
        {"a quarter", potencia * 4, 0.25f},
        {"capped at one", potencia / 2, 1.0f},
        {"nothing desired", 0, 1.0f},
    };
    for (const TCaso& caso : casos) {
        actitud->potMinLanzarAtaque = caso.suelo;
        // Update alone refreshes the desired power and the priority; the objective has not been
        // started here.
        ataque->Update();
        ASSERT_EQ(ataque->PotenciaDeseada(), caso.suelo) << caso.nombre;
        EXPECT_FLOAT_EQ(ataque->GetPrioridad(), caso.prioridad) << caso.nombre;
    }
}

TEST_F(ObjetivoAtacarZona2Test, AnAttackUnderWaySavesAndLoadsTheSameRecord) {
    Recordar(40.0f, 40.0f, 3000);
    CObjetivoAtacarZona2* ataque = Ataque({Romana(10.0f, 10.0f), Romana(10.0f, 16.0f)}, false);
    ataque->Comenzar();
    PasosObjetivo(ataque, 5);
    // Without an order under way, the record would cover just an idle tactic. This makes sure that
    // the five steps got the attack going before it is saved.
    ASSERT_NE(ataque->DarTactica()->DarFase(), E_LANZAR_SIN_ORDEN);
    const auto* leido = static_cast<CObjetivoAtacarZona2*>(ComprobarIdaYVuelta(ataque));
    ASSERT_NE(leido->DarTactica(), nullptr);
    EXPECT_EQ(leido->DarTactica()->DarVariante(), VARIANTE_LANZAR_PUNTO);
    EXPECT_EQ(leido->DarTropas(), ataque->DarTropas());
}

TEST_F(ObjetivoAtacarZona2Test, ALoadRefusesAnUnknownVariantOrAShortRecordAndKeepsNoTactic) {
    CObjetivoAtacarZona2* ataque = Ataque({Romana(10.0f, 10.0f)});
    const prueba::TBytesArchivo bytes = GuardarObjetivo(ataque);
    // The variant follows the presence byte, before the tactic's record and the 16 bytes of
    // powers and advantages.
    const std::string ruta = prueba::RutaTemporal("objetivos_batallon", "tactica");
    CContextoSerializacion contexto;
    contexto.PonerCerebroIA(cerebro);
    CTacticaLanzarAtaque* tactica = ataque->DarTactica();
    // The tactic is written alone to a temporary file to learn the length of its record, from
    // which the variant's place in the objective's record is counted back.
    ASSERT_EQ(prueba::Pasar(ruta, true,
                            [&](CArchivo* a) {
                                return SerializarTacticaLanzarAtaque(a, &contexto, &tactica);
                            }),
              0);
    const size_t largoTactica = prueba::Leer(ruta).size();
    // The sizes are unsigned, so a record shorter than this would make the subtraction below wrap
    // around.
    ASSERT_GT(bytes.size(), largoTactica + 16);
    // Counting back 16 bytes and the tactic's length reaches the presence byte, and one more is
    // the variant. With 100 bytes in all and 60 for the tactic, the presence byte is at 24 and the
    // variant at 25.
    const size_t variante = bytes.size() - 16 - largoTactica + 1;
    // Confirms the computed position before the byte is altered. If the layout changes, the test
    // stops here instead of damaging some other field.
    ASSERT_EQ(bytes[variante], VARIANTE_LANZAR_MAPA_INFLUENCIA);

    prueba::TBytesArchivo desconocida = bytes;
    desconocida[variante] = 7;
    // Dropping 6 bytes cuts into the closing 16, so the tactic's own record is still whole and the
    // load fails after it.
    prueba::TBytesArchivo corta(bytes.begin(), bytes.end() - 6);
    for (const prueba::TBytesArchivo* mala : {&desconocida, &corta}) {
        CObjetivoAtacarZona2 leido;
        EXPECT_NE(CargarObjetivo(&leido, *mala), 0);
        // Only the unknown variant fails inside the tactic's record, so the missing tactic is
        // checked for that case alone.
        if (mala == &desconocida) {
            EXPECT_EQ(leido.DarTactica(), nullptr);
        }
    }
}

}  // namespace
