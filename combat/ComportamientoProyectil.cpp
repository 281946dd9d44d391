#include "combat/ComportamientoProyectil.h"

#include "base/Archivo.h"

int CComportamientoProyectil::InitProyectil(CProyectil* nuevo) {
    Init();
    proyectil = nuevo;
    return 0;
}

void CComportamientoProyectil::End() {
    proyectil = nullptr;
    CComportamiento::End();
}

int CComportamientoProyectil::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const int resultado = SaltarBloqueArchivo(archivo);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
