/*
 * Passes both requests on to the base image functions, answering 1 for a null name without calling
 * them.
 */
#include "render/textures/LectorImagenes.h"

#include "base/Imagen.h"

int CLectorImagenes::DarInfo(const char* nombre, int32_t* ancho, int32_t* alto, int32_t* bits) {
    return nombre != nullptr ? LeerInfoImagen(nombre, *ancho, *alto, *bits) : 1;
}

int CLectorImagenes::Leer(const char* nombre, void* pixeles) {
    return nombre != nullptr ? LeerPixelesImagen(nombre, pixeles) : 1;
}
