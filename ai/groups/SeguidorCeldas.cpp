#include "ai/groups/SeguidorCeldas.h"

#include "base/Archivo.h"

int CSeguidorCeldas::Init(CAreaCeldas* nuevaArea) {
    area = nuevaArea;
    return 0;
}

void CSeguidorCeldas::End() {
    area = nullptr;
}

uint8_t CSeguidorCeldas::DarValor(int32_t, int32_t) const {
    return 0;
}

int CSeguidorCeldas::Serializar(CArchivo* archivo, CContextoSerializacion*) {
    return SaltarBloqueArchivo(archivo);
}
