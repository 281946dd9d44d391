// The cinematic built-ins over the world's cinematic: played, asked and dropped; without one,
// nothing happens and it is not ready.
#include <gtest/gtest.h>

#include <vector>

#include "tests/script/FuncionesMundoPrueba.h"
#include "tests/script/LlamadaTablaPrueba.h"
#include "world/IReproductorCinematica.h"

namespace {

class CCinematicaLenta : public CCinematicaPrueba {
public:
    CCinematicaLenta(TDiario* diario, bool* destruida) : CCinematicaPrueba(diario, destruida) {}
    void Tocar() override { Anotar(diario, "tocar"); }
    bool EstaLista() const override { return lista; }
    bool lista = false;
};

class FuncionesCamaraTest : public FuncionesMundoPrueba {
protected:
    CValorScript Llamar(const char* nombre) {
        return prueba::LlamarPorTabla(entorno, nombre, {});
    }
};

TEST_F(FuncionesCamaraTest, TheWorldsCinematicIsPlayedAskedAndDropped) {
    EXPECT_EQ(Llamar("TocarCinematica").DarTipo(), SCRIPT_VOID);
    EXPECT_FALSE(Llamar("IsCinematicaReady").DarBool());
    EXPECT_TRUE(diario.empty());

    bool destruida = false;
    auto* cinematica = new CCinematicaLenta(&diario, &destruida);
    mundo.CambiarCinematica(cinematica);
    EXPECT_FALSE(Llamar("IsCinematicaReady").DarBool());
    cinematica->lista = true;
    const CValorScript lista = Llamar("IsCinematicaReady");
    EXPECT_EQ(lista.DarTipo(), SCRIPT_BOOL);
    EXPECT_TRUE(lista.DarBool());
    Llamar("TocarCinematica");
    EXPECT_EQ(diario, std::vector<std::string>{"tocar"});
    EXPECT_EQ(Llamar("DestruirCinematica").DarTipo(), SCRIPT_VOID);
    EXPECT_TRUE(destruida);
    EXPECT_EQ(mundo.DarCinematica(), nullptr);
}

}  // namespace
