// The Nubian archers' kept winning game (tests/fixtures/victoria/Egipcios02.sec), replayed as the
// game loads it: the Nubian archers' head shots, a passive ability, drain the mana of the troops
// they strike, which the same game without the drain does not; with Mirgissa the pharaoh raises
// the general to his third rank, and the troops about him carry its encouragement. Troops are
// held by their ids; every wait has a bound; each scene is played twice and both games end in the
// same world bytes.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/TrazaTipos.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/combat/PasosPartida.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/NombresInternos.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kNubia = "Misiones\\Egipcios\\Egipcios02.MSS";
constexpr const char* kSecuencia = "RecorridoNubia";
const std::string kFixture = std::string(VARNHOLT_FIXTURES) + "/victoria/Egipcios02.sec";
// The kept game ends well within this many ticks.
constexpr int kPasosPartida = 15 * 60 * 8;

// The kept game replayed, from the sequence file copied beside the data root's mission.
class CNubiaGuardada {
public:
    explicit CNubiaGuardada(const std::string& raiz) : partida(kNubia) {
        std::filesystem::copy_file(kFixture,
                                   std::filesystem::path(raiz) / (std::string(kSecuencia) + ".sec"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    bool Empezar() {
        return partida.Preparar() == 0 && partida.Grabador().ReproducirSecuencia(kSecuencia) == 0;
    }
    int32_t Id(const char* civilizacion, const char* nombre) {
        return pasos_partida::Id(partida, civilizacion, nombre);
    }
    CTropa* Tropa(int32_t id) { return pasos_partida::Tropa(partida, id); }
    bool PasarHasta(int pasos, const std::function<bool()>& condicion) {
        return pasos_partida::PasarHasta(partida, pasos, condicion);
    }

    CPartidaBatalla partida;
};

// The mana the troops struck by a shot lost in the kept game: at each tick, every troop that lost
// life lost that much mana too, while it paid none of its own (traza_tipos::PagaMana) and lost no
// soldier (a dead soldier takes his share of the mana).
struct TDrenaje {
    int32_t mana = 0;
    int32_t golpes = 0;
};

struct TEstadoMana {
    int32_t mana = 0;
    int32_t manaMaximo = 0;
    int32_t vida = 0;
    bool paga = false;
};

std::map<int32_t, TEstadoMana> FotoMana(CMundo& mundo) {
    std::map<int32_t, TEstadoMana> foto;
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        for (CIteradorLista<CTropa*> it(&civilizaciones[i]->DarTropas()); !it.Terminado();
             it.Siguiente()) {
            const CTropa* tropa = it.DarElemento();
            foto[tropa->DarHandle()] = {tropa->DarMana(), tropa->DarManaMaximo(), tropa->DarVida(),
                                        traza_tipos::PagaMana(*tropa)};
        }
    }
    return foto;
}

void JugarDrenaje(CNubiaGuardada& juego, TDrenaje* drenaje) {
    ASSERT_TRUE(juego.Empezar());
    std::map<int32_t, TEstadoMana> antes = FotoMana(juego.partida.Mundo());
    ASSERT_TRUE(juego.PasarHasta(kPasosPartida, [&] {
        std::map<int32_t, TEstadoMana> ahora = FotoMana(juego.partida.Mundo());
        for (const auto& [id, tropa] : ahora) {
            const auto a = antes.find(id);
            if (a != antes.end() && !a->second.paga && !tropa.paga &&
                tropa.manaMaximo == a->second.manaMaximo && tropa.vida < a->second.vida &&
                tropa.mana < a->second.mana) {
                drenaje->mana += a->second.mana - tropa.mana;
                drenaje->golpes++;
            }
        }
        antes = std::move(ahora);
        return juego.partida.Finalizada();
    })) << "the kept game never ended";
    EXPECT_TRUE(juego.partida.Victoria());
}

class RecorridoNubiaTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{
        "recorrido_nubia", {"Misiones/Egipcios/Egipcios02.MSS", "Misiones/Egipcios/Egipcios02.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// The Kushite raiders' and Egypt's Nubian archers shoot at the troops of the other side: each
// shot that lands takes its victim's troop the head shot's mana. The same game with a drain of 0
// loses a tenth of it at most (a struck troop may still pay an ability's price as it is struck).
TEST_F(RecorridoNubiaTest, TheNubianArchersHeadShotsDrainTheManaOfTheTroopsTheyStrike) {
    ASSERT_TRUE(raiz.Lista());
    const TDefHabilidad* cabeza = BuscarDefHabilidad(NombreInterno("ATAQUE_CABEZA"));
    ASSERT_NE(cabeza, nullptr);
    const int32_t porTiro = cabeza->roboMana.Calcular(0.0f);
    ASSERT_GT(porTiro, 0);
    TDrenaje con;
    pasos_partida::JugarDosVeces<CNubiaGuardada>(
        raiz.DarRaiz() + "/mundo.sav",
        [&](CNubiaGuardada& juego) {
            con = TDrenaje{};
            JugarDrenaje(juego, &con);
        },
        raiz.DarRaiz());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(con.golpes, 20) << "few struck troops lost mana";
    EXPECT_GE(con.mana, 20 * (porTiro - 1)) << "the head shots drained little mana";

    // The same game without the drain.
    const_cast<TDefHabilidad*>(cabeza)->roboMana.valor = 0.0f;
    TDrenaje sin;
    {
        CNubiaGuardada juego(raiz.DarRaiz());
        JugarDrenaje(juego, &sin);
    }
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LE(10 * sin.mana, con.mana)
        << "the struck troops lost as much mana without the head shots: " << con.mana
        << " with them, " << sin.mana << " without";
}

// With Mirgissa the pharaoh raises the general past his third rank's threshold (the race's
// centurion levels: 500 points), short of the fourth's; within an aura pass the troops about him
// carry the third rank's encouragement.
void JugarAscenso(CNubiaGuardada& juego) {
    ASSERT_TRUE(juego.Empezar());
    ASSERT_TRUE(juego.PasarHasta(5, [&] { return juego.Id("Egipcios", "General") != -1; }));
    const int32_t general = juego.Id("Egipcios", "General");
    const auto jefe = [&]() -> const CUnidad* {
        const CTropa* tropa = juego.Tropa(general);
        return tropa ? tropa->DarUnidadEspecial(UNIDAD_CENTURION) : nullptr;
    };
    ASSERT_NE(jefe(), nullptr);
    EXPECT_LT(jefe()->DarNivelCenturion(), 3) << "the general starts at his third rank";
    ASSERT_TRUE(juego.PasarHasta(kPasosPartida, [&] {
        return juego.partida.Objetivos().ContarCumplidos() >= 2 || !jefe();
    }));
    ASSERT_NE(jefe(), nullptr) << "the general fell before Mirgissa";
    EXPECT_EQ(jefe()->DarNivelCenturion(), 3);
    const char* tercero = InternarNombre("MEJORIA_GENERAL_EGIPCIO_NIVEL_3");
    int32_t animadas = 0;
    EXPECT_TRUE(juego.PasarHasta(15 * 10, [&] {
        animadas = 0;
        CCivilizacion* egipcios = juego.partida.Mundo().BuscarObjetoPorNombre("Egipcios");
        for (auto* n = egipcios ? egipcios->DarTropas().DarCabeza() : nullptr; n; n = n->siguiente) {
            animadas += n->elemento->TieneHabilidadActiva(tercero) ? 1 : 0;
        }
        return animadas >= 2;
    })) << "the troops about the general never carried his third rank: " << animadas;
}

TEST_F(RecorridoNubiaTest, WithMirgissaThePharaohRaisesTheGeneralToHisThirdRank) {
    ASSERT_TRUE(raiz.Lista());
    pasos_partida::JugarDosVeces<CNubiaGuardada>(raiz.DarRaiz() + "/mundo.sav", JugarAscenso,
                                                 raiz.DarRaiz());
}

}  // namespace
