/*
 * Checks how projectile records are read: lifetime in ticks, default values, named types and
 * flags, and the warnings for names that are not known. The fixture writes one projectile called
 * P, loads it through the general loader and finds it again as p, so each use of it also depends
 * on lookups ignoring case.
 */
#include <gtest/gtest.h>

#include <string>

#include "AyudaDefiniciones.h"
#include "defs/DefProyectil.h"
#include "defs/FicheroDefiniciones.h"

namespace {

class ProyectilesTest : public DefinicionesTest {
protected:
    const TDefProyectil* CargarUno(const std::string& lineas) {
        EXPECT_EQ(CargarFicheroDefiniciones(
                      Escribir("Proyectiles.dat",
                               "{\n*PROYECTIL\n{\n*NOMBRE P\n" + lineas + "\n}\n}\n")
                          .c_str()),
                  0);
        return BuscarDefProyectil("p");
    }
};

TEST_F(ProyectilesTest, TiempoDeVidaEnTicks) {
    // This lifetime is in milliseconds, unlike the *TIEMPO_VIDA of an ability, which is in
    // seconds: 3000 ms at 15 ticks per second is 45, and 100 ms is 1.5, cut to 1.
    EXPECT_EQ(CargarUno("*TIEMPO_VIDA 3000")->tiempoVida, 45);
    LiberarDefiniciones();
    ReiniciarDefiniciones();
    EXPECT_EQ(CargarUno("*TIEMPO_VIDA 100")->tiempoVida, 1);
}

TEST_F(ProyectilesTest, ParticulasSinCantidadYDefensaVacia) {
    const TDefProyectil* p = CargarUno("*PARTICULAS humo");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->particulas, "humo");
    // A particle name without an amount counts as 1.
    EXPECT_FLOAT_EQ(p->cantidadParticulas, 1.0f);
    // The defence object exists even when the record has no *DEFENSA block, with these values at
    // zero, so it can be read without a null check.
    ASSERT_NE(p->defensa, nullptr);
    EXPECT_EQ(p->defensa->melee, 0);
    EXPECT_EQ(p->defensa->edificio, 0);
}

TEST_F(ProyectilesTest, CamposLeidos) {
    const TDefProyectil* p =
        CargarUno("*TIPO TIPO_PIEDRA_CATAPULTA\n*TIPO_ACCION TIPO_ACCION_ATRAPAR\n*VISUAL piedra\n"
                  "*PARTICULAS polvo 2.5\n*VIDA_INICIAL 50\n*DEFENSA { *PROYECTIL 80 }\n"
                  "*FLAG FLAG_PERSIGUE_TROPA\n*FLAG FLAG_REDUCCION_SUELO\n*IDSOMBRA 2\n"
                  "*ANCHO_SOMBRA 0.8\n*ALTO_SOMBRA 0.4");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tipo, TIPO_PIEDRA_CATAPULTA);
    EXPECT_EQ(p->accion, TIPO_ACCION_ATRAPAR);
    EXPECT_STREQ(p->visual, "piedra");
    EXPECT_FLOAT_EQ(p->cantidadParticulas, 2.5f);
    EXPECT_EQ(p->vidaInicial, 50);
    EXPECT_EQ(p->defensa->proyectil, 80);
    EXPECT_EQ(p->flags, FLAG_PERSIGUE_TROPA | FLAG_REDUCCION_SUELO);
    EXPECT_EQ(p->idSombra, 2);
    EXPECT_FLOAT_EQ(p->altoSombra, 0.4f);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(ProyectilesTest, NombresDesconocidosAvisan) {
    const TDefProyectil* p = CargarUno("*TIPO TIPO_NADA\n*TIPO_ACCION NADA\n*FLAG FLAG_NADA");
    ASSERT_NE(p, nullptr);
    // Unknown type and action names leave -1, so code that uses them as an index must test for it
    // first. The projectile itself is still loaded.
    EXPECT_EQ(p->tipo, -1);
    EXPECT_EQ(p->accion, -1);
    EXPECT_EQ(p->flags, 0u);
    EXPECT_TRUE(HayMensaje("Tipo de proyectil TIPO_NADA no reconocido"));
    EXPECT_TRUE(HayMensaje("Tipo de accion de proyectil NADA no reconocido"));
    EXPECT_TRUE(HayMensaje("Flag de tipo de proyectil FLAG_NADA desconocido"));
}

}  // namespace
