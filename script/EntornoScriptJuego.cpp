#include "script/EntornoScriptJuego.h"

#include "base/Archivo.h"
#include "script/PartidaScript.h"
#include "world/ContextoSerializacion.h"

int CEntornoScriptJuego::Init(CMundo* nuevoMundo) {
    const int resultado = CEntornoScript::Init();
    PonerMundo(nuevoMundo);
    vinculado = true;
    numTacticasCargadas = 0;
    return resultado;
}

void CEntornoScriptJuego::PonerMundo(CMundo* nuevo) {
    mundoScript.PonerMundo(nuevo);
    PonerMundoScript(&mundoScript);
}

int CEntornoScriptJuego::RegistrarFunciones() {
    const int resultado = CEntornoScript::RegistrarFunciones();
    const TFilaFuncionScript* filas = DarTablaFuncionesScript();
    for (int i = 0; i < kNumFuncionesJuego; ++i) {
        if (filas[i].nativa) {
            VincularFuncionNativa(filas[i].nombre, filas[i].nativa);
        }
    }
    return resultado;
}

int CEntornoScriptJuego::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        PonerMundo(contexto->DarMundo());
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEntornoScript::Serializar(archivo, contexto);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &numTacticasCargadas);
    if (resultado == 0 && cargando) {
        vinculado = true;
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

bool CEntornoScriptJuego::PuedeLeerTeclado() const {
    const CPartidaScript* partida = DarPartidaScript();
    return partida && partida->EsUnJugadorSinReproduccion();
}
