#include "app/Aplicacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Aplicacion, TextoOcultoSeCortaAlBuffer) {
    char completo[300];
    DarTextoOculto(completo, sizeof(completo));
    EXPECT_GT(std::strlen(completo), 4u);
    char corto[5];
    DarTextoOculto(corto, sizeof(corto));
    EXPECT_EQ(std::string(corto), std::string(completo).substr(0, 4));
    char uno[1] = {'x'};
    DarTextoOculto(uno, 1);
    EXPECT_EQ(uno[0], '\0');
}

TEST(Aplicacion, NombreGrabacionVacioApagaLaGrabacionYGuardaElNombre) {
    const uint32_t opciones = DarOpcionesAplicacion();
    PonerNombreGrabacion("Partida7");
    EXPECT_TRUE(GrabandoPartida());
    EXPECT_STREQ(DarNombreGrabacion(), "Partida7");
    PonerNombreGrabacion("");
    EXPECT_FALSE(GrabandoPartida());
    EXPECT_STREQ(DarNombreGrabacion(), "Partida7");
    PonerNombreGrabacion("Otra");
    PonerNombreGrabacion(nullptr);
    EXPECT_FALSE(GrabandoPartida());
    EXPECT_STREQ(DarNombreGrabacion(), "Otra");
    PonerOpcionesAplicacion(opciones);
}

TEST(Aplicacion, PeticionRestaurarVolumenesSeTomaUnaVez) {
    PedirRestaurarVolumenes();
    EXPECT_TRUE(TomarPeticionRestaurarVolumenes());
    EXPECT_FALSE(TomarPeticionRestaurarVolumenes());
}

}  // namespace
