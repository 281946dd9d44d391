// A crewed machine of the sample data tree ordered at a troop within its range, in a whole world
// step with the soldiers' own bodies and no renderer: its crew takes the attack formation, loads,
// the machine fires its prepared projectile and the projectile comes down on the target troop.
// The machine is ordered before it has loaded in advance, as a player orders a fresh machine.
#include <gtest/gtest.h>

#include <string>

#include "base/SistemaFicheros.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefFormacion.h"
#include "defs/DefModelo.h"
#include "movement/Proyectil.h"
#include "tests/CarpetasPrueba.h"
#include "tests/combat/BatallaPrueba.h"
#include "tests/world/DefinicionesMuestra.h"

namespace {

// A load, a shot and a flight of 25 take a few dozen ticks: the bound only stops a machine that
// never fires.
constexpr int kMaxTicks = 600;
// A stone's arc or a bolt's flight over 25 units takes a few ticks, not a crawl along the ground.
constexpr int kTicksPrimerImpacto = 30;

struct TCasoMaquina {
    const char* raza;
    const char* tipo;
    const char* formacion;
    // From the machine to the target troop, inside the machine weapon's range.
    float distancia;
};

// What the machine did, tick by tick, until its shot hurt the target or the bound ran out.
struct TDisparos {
    int cargado = -1;   // the first tick it held a prepared projectile
    int enAtaque = -1;  // the first tick its crew stood in the attack formation
    int lanzado = -1;   // the first tick a projectile flew
    int herido = -1;    // the first tick the target had lost hit points
};

class MaquinaEnBatallaTest : public BatallaPrueba {
protected:
    MaquinaEnBatallaTest() : BatallaPrueba(4242) {}

    static int32_t Vida(const CTropa* tropa) {
        int32_t vida = 0;
        for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente) {
            vida += n->elemento->DarVida();
        }
        return vida;
    }

    // Steps the world until the target has lost hit points, noting when each step of the shot
    // came.
    TDisparos Librar(CTropa* maquina, CTropa* objetivo) {
        TDisparos disparos;
        const int32_t vidaInicial = Vida(objetivo);
        const CComportamientoTropa* ataque = maquina->DarComportamiento();
        for (int tick = 0; tick < kMaxTicks && disparos.herido == -1; tick++) {
            mundo.Actualizar();
            const CDefFormacion* formacion = maquina->DarFormacion();
            if (disparos.cargado == -1 && ataque->DarProyectilPreparado()) {
                disparos.cargado = tick;
            }
            if (disparos.enAtaque == -1 && formacion && (formacion->flags & FLAG_ATAQUE) != 0) {
                disparos.enAtaque = tick;
            }
            if (disparos.lanzado == -1 && mundo.DarProyectilesVolando().DarNumElementos() > 0) {
                disparos.lanzado = tick;
            }
            if (Vida(objetivo) < vidaInicial) {
                disparos.herido = tick;
            }
        }
        return disparos;
    }

    // The sample data tree's model catalogue, which the registry frees with the definitions.
    static void CargarCatalogoModelos() {
        const char* raiz = DarRaizDatos();
        const std::string anterior = raiz ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
        CargarDefModelos(kFicheroModelos);
        PonerRaizDatos(anterior.c_str());
    }

    // The machine ordered at the target troop, from its creation until its shot hurt the target.
    void Enfrentar(const TCasoMaquina& caso) {
        SCOPED_TRACE(caso.tipo);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 40, 40), 0);
        CCivilizacion* propia = Civilizacion("Propia", caso.raza, 0);
        CCivilizacion* rival = Civilizacion("Rival", "Barbaros", 1);
        ASSERT_NE(propia, nullptr);
        ASSERT_NE(rival, nullptr);
        CTropa* maquina = Tropa(propia, caso.tipo, caso.formacion, 5.0f, 0, true);
        CTropa* objetivo = Tropa(rival, "ARQUERO_BARBARO", "ARQUERO_BARBARO_DEFAULT",
                                 5.0f + caso.distancia, 16, false);
        ASSERT_NE(maquina, nullptr);
        ASSERT_NE(objetivo, nullptr);
        ASSERT_NE(maquina->DarIdMaquina(), -1);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
        maquina->DarComportamiento()->Atacar(objetivo->DarHandle(), false);
        ASSERT_EQ(maquina->DarComportamiento()->DarProyectilPreparado(), nullptr);

        const TDisparos disparos = Librar(maquina, objetivo);
        EXPECT_NE(disparos.enAtaque, -1) << "the crew took its attack formation";
        EXPECT_NE(disparos.cargado, -1) << "a projectile was prepared";
        EXPECT_NE(disparos.lanzado, -1) << "a projectile flew";
        EXPECT_NE(disparos.herido, -1) << "the target troop was hurt";
        EXPECT_LE(disparos.cargado, disparos.lanzado);
        EXPECT_LE(disparos.lanzado, disparos.herido);
        EXPECT_LT(disparos.herido - disparos.lanzado, kTicksPrimerImpacto)
            << "the first shot comes down on the target";
        EXPECT_GT(maquina->DarPosicion2D().Diferencia(objetivo->DarPosicion2D()).Modulo(),
                  caso.distancia - 1.0f)
            << "the machine shot from where it stood instead of walking up to its target";
        mundo.Descargar();
    }

    CDefinicionesMuestra definiciones;
};

TEST_F(MaquinaEnBatallaTest, AMachineOrderedBeforeItLoadedLoadsFiresAndHurtsItsTarget) {
    const TCasoMaquina casos[] = {
        {"Romanos", "CATAPULTA_ROMANA", "DOTACION_CATAPULTA", 25.0f},  // range 8 to 30
        {"Egipcios", "ESCORPION_EGIPCIO", "DOTACION_ESCORPION", 20.0f},  // range 4 to 24
    };
    // First with bodies that have no models, then with the model catalogue's gesture lengths,
    // as the game loads it.
    for (bool modelos : {false, true}) {
        SCOPED_TRACE(modelos ? "with the model catalogue" : "without models");
        if (modelos) {
            CargarCatalogoModelos();
        }
        for (const TCasoMaquina& caso : casos) {
            Enfrentar(caso);
        }
    }
    EXPECT_TRUE(mensajes.empty()) << mensajes.front();
}

}  // namespace
