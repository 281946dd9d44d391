// The village conquest objective on a small world with one village and its AI record: the
// approach candidates, the script's parameters, the troop shares and the priority.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/ObjetivoConquistaPueblo2.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/tactics/TacticaConquistaPueblo2.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "map/GestorCaminos.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ObjetivosPrueba.h"

namespace {

// Sets up a world with one village, writes its AI record by hand and checks how a conquest
// objective approaches, holds and values that village. Small helpers build typed script values,
// since the parameters depend on the type as well as the keyword. The fixture prepares the
// village, the paths and the AI data before the memory, which must know the village when a
// conquest is made. A conquest goes through creation, Preparar and Comenzar in that order, and
// where its troops stand decides whether it starts by advancing or by holding.
CValorScript Texto(const char* texto) {
    CValorScript valor;
    valor.PonerTexto(texto);
    return valor;
}

CValorScript Real(float numero) {
    CValorScript valor;
    valor.PonerFloat(numero);
    return valor;
}

CValorScript Bool(bool logico) {
    CValorScript valor;
    valor.PonerBool(logico);
    return valor;
}

// Troops are placed relative to this point: 2 or 3 units away they hold the village, while one at
// (3, 3) has to advance to it.
constexpr TVector2D kPueblo{15.0f, 15.0f};

class ObjetivoConquistaPueblo2Test : public ObjetivosPrueba {
protected:
    void SetUp() override {
        ObjetivosPrueba::SetUp();
        pueblo = prueba::AnyadirPueblo(&mundo, kPueblo);
        ASSERT_NE(pueblo, nullptr);
        pueblo->PonerHabitantes(70);
        // Gives Roma's player its view of the village before the memory is built further down.
        pueblo->ActualizarVistaJugador(roma->DarJugador());
        ASSERT_EQ(mundo.DarGestorCaminos().Init(&mundo.DarMapa()), 0);
        ASSERT_NE(mundo.DarDatosIA(), nullptr);
        ASSERT_EQ(mundo.DarDatosIA()->Init(&mundo, ""), 0);
        datos = prueba::RegistroIAVacio(&mundo, pueblo);
        ASSERT_NE(datos, nullptr);
        // A single approach point, used when no approach flags are set. As cell (15, 10) it stands
        // for the position (15.5, 10.5).
        datos->puntos[0] = {{15, 10}};
        // Comes after the village and its record exist; the check below makes sure that the memory
        // holds an entry for the village.
        Cerebro().DarMemoria()->Init(&mundo, Cerebro().DarCivilizacion());
        ASSERT_NE(Cerebro().DarMemoria()->DarElemento(pueblo->DarHandle()), nullptr);
    }

    // A conquest of the village with the troops in one batch, not yet prepared.
    std::unique_ptr<CObjetivoConquistaPueblo2> Conquista(const std::vector<CTropa*>& tropas) {
        std::unique_ptr<CObjetivoConquistaPueblo2> conquista(
            CrearConquistaPueblo(&Cerebro(), pueblo->DarHandle()));
        EXPECT_NE(conquista, nullptr);
        for (CTropa* tropa : tropas) {
            EXPECT_TRUE(conquista->AnyadirTropa(tropa->DarHandle(), nullptr));
        }
        return conquista;
    }
    // Prepared and started.
    std::unique_ptr<CObjetivoConquistaPueblo2> Iniciada(const std::vector<CTropa*>& tropas) {
        auto conquista = Conquista(tropas);
        conquista->Preparar();
        conquista->Comenzar();
        return conquista;
    }
    // Three troops by the village: it counts as held, so the conquest starts holding it.
    std::unique_ptr<CObjetivoConquistaPueblo2> Asentada() {
        return Iniciada({NuevaTropa(roma, 13.0f, 15.0f), NuevaTropa(roma, 17.0f, 15.0f),
                         NuevaTropa(roma, 15.0f, 18.0f)});
    }
    // The values are taken by copy, so calls can pass temporary lists. The message buffer is not
    // cleared here, so its text is worth reading just after a refused call.
    int SetParam(CObjetivo* objetivo, std::vector<CValorScript> valores) {
        return objetivo->SetParam(valores.data(), int(valores.size()), mensaje, sizeof mensaje);
    }

    CPueblo* pueblo = nullptr;
    TDatosIAPueblo* datos = nullptr;
    char mensaje[kLongitudMensajeIA] = {};
};

// --- the approach ---

TEST_F(ObjetivoConquistaPueblo2Test, ApproachFlagsPickTheirAccessListsAndAnAccessGivesItsMiddle) {
    // The numbers differ between lists, so a candidate taken from the wrong list or the wrong
    // field shows up in the result.
    datos->puntos[0] = {{1, 2}};
    datos->ternas[1] = {{3, 3, 4, 4, 5, 6, 0}, {7, 7, 8, 8, 9, 10, 0}};
    datos->ternas[2] = {{11, 11, 12, 12, 13, 14, 0}};
    datos->ternas[3] = {{15, 15, 16, 16, 17, 18, 0}};
    const struct {
        uint32_t flags;
        std::vector<TVector2D> candidatos;
    } casos[] = {
        {0, {{1.5f, 2.5f}}},
        {APROXIMACION_BOSQUE, {{5.5f, 6.5f}, {9.5f, 10.5f}}},
        {APROXIMACION_BOSQUE_ORILLA, {{17.5f, 18.5f}}},
        {APROXIMACION_CUALQUIERA | APROXIMACION_ORILLA, {{1.5f, 2.5f}, {13.5f, 14.5f}}},
    };
    for (const auto& caso : casos) {
        std::vector<TVector2D> candidatos;
        CObjetivoConquistaPueblo2::CandidatosAproximacion(*datos, caso.flags, &candidatos);
        ASSERT_EQ(candidatos.size(), caso.candidatos.size()) << caso.flags;
        for (size_t i = 0; i < candidatos.size(); ++i) {
            EXPECT_EQ(candidatos[i].x, caso.candidatos[i].x) << caso.flags;
            EXPECT_EQ(candidatos[i].z, caso.candidatos[i].z) << caso.flags;
        }
    }
}

// --- script parameters and flags ---

TEST_F(ObjetivoConquistaPueblo2Test, ParametersSetBeforeTheHoldingReachItOnlyWhenTheyAreKept) {
    auto conquista = Conquista({NuevaTropa(roma, 13.0f, 15.0f), NuevaTropa(roma, 17.0f, 15.0f),
                                NuevaTropa(roma, 15.0f, 18.0f)});
    // Both calls succeed, but what they set does not last equally: the tower setting is kept by
    // the objective and handed to the holding tactic, while the centurion's help is gone when that
    // tactic is made.
    EXPECT_EQ(SetParam(conquista.get(), {Texto("CENTURION_AYUDA_COMBATE"), Bool(true)}), 0);
    EXPECT_EQ(SetParam(conquista.get(), {Texto("GESTION_DE_TORRES"), Bool(false)}), 0);
    conquista->Preparar();
    conquista->Comenzar();
    // The tactic exists right after the start because the three troops already hold the village.
    CTacticaGestionPueblo2* gestion = conquista->DarTacticaGestion();
    ASSERT_NE(gestion, nullptr);
    EXPECT_FALSE(gestion->DarCenturionAyuda()) << "lost before the holding";
    EXPECT_FALSE(gestion->DarGestionTorres());

    EXPECT_EQ(SetParam(conquista.get(),
                       {Texto("TiempoTrasCombateParaConstruirGuarnicion"), Real(1000.0f)}),
              0);
    // The script's 1000 reaches the tactic as 15, so the value is converted on the way and not
    // passed on as given.
    EXPECT_EQ(gestion->DarEsperaTrasCombate(), 15);
    // Now that the holding tactic exists, the same keyword that was lost before takes effect.
    EXPECT_EQ(SetParam(conquista.get(), {Texto("CENTURION_AYUDA_COMBATE"), Bool(true)}), 0);
    EXPECT_TRUE(gestion->DarCenturionAyuda());
    EXPECT_EQ(SetParam(conquista.get(), {Texto("NombreGrupoGenerado"), Texto("Guardia")}), 0);
    EXPECT_STREQ(conquista->DarNombreGrupoGenerado(), "Guardia");
    // An unknown keyword with a value is accepted without an error; a keyword with no value is
    // refused.
    EXPECT_EQ(SetParam(conquista.get(), {Texto("Desconocido"), Real(1.0f)}), 0);
    EXPECT_EQ(SetParam(conquista.get(), {Texto("GenerarTropas")}), 1);
    EXPECT_STREQ(mensaje, "Parametros Incorrectos");

    // The holding wins nothing and loses nothing here: no flight, whatever the power.
    EXPECT_EQ(SetParam(conquista.get(), {Texto("PotenciaHuirConElCenturion"), Real(1e9f)}), 0);
    EXPECT_FALSE(conquista->GetFlag("HuirConElCenturion"));
}

TEST_F(ObjetivoConquistaPueblo2Test, DistribuirTropasNeedsItsOwnShareThenWholePairs) {
    auto conquista = Asentada();
    // One number is the village's own share, stored as an entry with this objective's id and
    // Roma's index.
    EXPECT_EQ(SetParam(conquista.get(), {Texto("DistribuirTropas"), Real(50.0f)}), 0);
    ASSERT_EQ(conquista->DarReparto().size(), 1u);
    EXPECT_EQ(conquista->DarReparto()[0].idObjetivo, conquista->DarId());
    EXPECT_EQ(conquista->DarReparto()[0].idCivilizacion, roma->DarIndice());
    EXPECT_EQ(conquista->DarReparto()[0].porcentaje, 50.0f);

    EXPECT_EQ(SetParam(conquista.get(), {Texto("DistribuirTropas"), Texto("x")}), 1);
    EXPECT_STREQ(mensaje, "Falta el porcentaje para el pueblo");
    // The shares from the earlier call are gone too: a new list replaces the old one even when it
    // turns out to be wrong.
    EXPECT_TRUE(conquista->DarReparto().empty());
    // The first 50 is the village's own share. The second begins an objective and percentage pair
    // that has no other half, so the call fails with one entry already stored.
    EXPECT_EQ(SetParam(conquista.get(), {Texto("DistribuirTropas"), Real(50.0f), Real(50.0f)}),
              1);
    EXPECT_STREQ(mensaje, "Una pareja objetivo/porcentaje no es correcta");
    EXPECT_EQ(conquista->DarReparto().size(), 1u) << "the entries made so far stay";

    // Its own share only: a delivered troop stays.
    CTropa* tropa = NuevaTropa(roma, 5.0f, 5.0f);
    conquista->RecibirTropa(tropa->DarHandle());
    EXPECT_TRUE(conquista->TieneTropa(tropa->DarHandle()));
}

// --- priority and retreat ---

TEST_F(ObjetivoConquistaPueblo2Test, PriorityIsPowerOverWantedPowerAndAWantOfNothingIsFull) {
    // The troop stands 12 units off on both axes, too far to hold the village, so the conquest
    // begins with the advance.
    auto conquista = Iniciada({NuevaTropa(roma, 3.0f, 3.0f)});
    ASSERT_EQ(conquista->DarFase(), E_CP_AVANCE);
    TActitudIA* actitud = Cerebro().DarActitud();
    ASSERT_NE(actitud, nullptr);
    actitud->viabPuebloRetirarse = 0.2f;
    conquista->CalcularPrioridad();
    // 400 of the attitude's floor for the village.
    const float esperada = std::min(1.0f, 400.0f / float(conquista->PotenciaDeseada()));
    EXPECT_FLOAT_EQ(conquista->GetPrioridad(), esperada);
    EXPECT_EQ(conquista->DebeRetirarse(), esperada < 0.2f);

    auto asentada = Asentada();
    // Brings the wanted power down to 0 to reach the case where the ratio has no divisor; the
    // priority must then be 1. The update is needed before the new want is seen.
    ASSERT_EQ(SetParam(asentada.get(), {Texto("POTMIN_DEFENSA_PUEBLO"), Real(0.0f)}), 0);
    asentada->Update();
    EXPECT_EQ(asentada->PotenciaDeseada(), 0);
    EXPECT_EQ(asentada->GetPrioridad(), 1.0f);
    EXPECT_FALSE(asentada->DebeRetirarse()) << "a held village never retreats";
}

}  // namespace
