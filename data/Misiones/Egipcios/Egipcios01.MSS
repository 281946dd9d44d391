// Las puertas de Menfis: el carro de viveres del farao, escoltado por dos tropas de piqueros y dos
// de arqueros nubios, sube desde el borde oriental hasta la puerta del castro, que hace de Menfis.
// El jugador, con una cohorte romana en la orilla oeste del vado, ha de cruzar y destruir el carro
// antes de que llegue. El script da al ordenador la escolta y la ruta del carro, y acaba la partida.
// El mapa es el del paso del vado (lo escribe tools/generar_escenarios).
{
	*NOMBRE_MISION LTEXT_MISION_EGIPCIOS_01
	*DESCRIPCION LTEXT_DESC_MISION_EGIPCIOS_01

	*ESCENARIO
	{
		*VISUAL "Mapas\Romanos01\Romanos01.ter"
		*MINIMAPA "Mapas\Romanos01\Romanos01_minimapa.tga"
		*LOGICO "Mapas\Romanos01\Romanos01.log"
		*OBJETOS "Mapas\Romanos01\Romanos01.mob"
		*AGUA "Mapas\Romanos01\Romanos01.rio"
		*OLAS "Mapas\Romanos01\Romanos01.ola"
		*PRADERAS "Mapas\Romanos01\Romanos01.PRA"
		*MURALLAS "Mapas\Romanos01\Romanos01.mur"
		*ESQUIVABLES "Mapas\Romanos01\Romanos01.esq"
		// Los tipos de tropa con que el ordenador recluta la escolta vienen con los datos IA.
		*DATOS_IA "Mapas\Romanos01\Romanos01.ia"
		*SCRIPT "Misiones\Egipcios\Egipcios01.scr"
		*CONFIG_TERRENO TEMPLADO
	}

	*MUSICA { *TIPO "MROM" }
	*MUSICA_BATALLA { *TIPO "MBAT" }

	// Ante la puerta del castro: el carro que llega aqui ha entregado sus viveres.
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 39 43
			*RADIO 3
			*NOMBRE "Menfis"
		}
	}

	// Pasada la parada del camino: el carro ha dejado de esperar y va hacia Menfis.
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 47 32
			*RADIO 2
			*NOMBRE "Salida"
		}
	}

	// El camino del carro, del borde oriental a la puerta. Las esperas van en milisegundos: en la
	// parada el carro espera dos minutos con su guardia formada, lo que tarda la cohorte romana en
	// cruzar el vado y llegar al camino.
	*BANCO_RUTAS
	{
		*RUTA
		{
			*NOMBRE "CaminoMenfis"
			*ID 0x1
			*TIPO NORMAL
			*ESCALAS
			{
				*NODO_GOTO { *ID 0 *POSICION 60 30 }
				*NODO_GOTO { *ID 1 *POSICION 50 30 *TIEMPO_ESPERA 120000 }
				*NODO_GOTO { *ID 2 *POSICION 40 36 }
				*NODO_GOTO { *ID 3 *POSICION 39 43 *TIEMPO_ESPERA 3000 }
			}
		}
	}

	// El jugador, en la orilla oeste del vado (filas 30 a 33): lejos del camino, para que la
	// escolta salga formada antes de que nadie la alcance.
	*CIVILIZACION
	{
		*NOMBRE "Romanos"
		*HUMANA
		*RAZA Romanos
		*COLOR 0
		*CAMARA 18 31
		*TROPA
		{
			*TIPO CENTURION_ROMANO
			*NOMBRE "Centurion"
			*NOMBRE_UNIDAD "Tito"
			*POSICION 16 0 29.5
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION CENTURION_ROMANO_DEFAULT
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "Cohorte"
			*POSICION 16 0 32
			*ORIENTACION 1.57
			*UNIDADES 16
			*FORMACION LEGIONARIO_DEFAULT
		}
		*TROPA
		{
			*TIPO SAGITARIO
			*NOMBRE "Sagitarios"
			*POSICION 15 0 34
			*ORIENTACION 1.57
			*UNIDADES 12
			*FORMACION SAGITARIO_DEFAULT
		}
	}

	// El ordenador: el carro, tirado por sus dos caballos, al este del todo; los piqueros a sus
	// lados y los arqueros detras, libres para que la escolta los reclute.
	*CIVILIZACION
	{
		*NOMBRE "Egipcios"
		*RAZA Egipcios
		*COLOR 2
		*CAMARA 52 30
		*TROPA
		{
			*TIPO CARRO
			*NOMBRE "CarroVituallas"
			*POSICION 58 0 30
			*ORIENTACION 4.71
			*UNIDADES 3
			*FORMACION DOTACION_CARRO
		}
		*TROPA
		{
			*TIPO PIQUERO_EGIPCIO
			*NOMBRE "PiquerosNorte"
			*POSICION 54 0 25
			*ORIENTACION 4.71
			*UNIDADES 12
			*FORMACION PIQUERO_EGIPCIO_DEFAULT
		}
		*TROPA
		{
			*TIPO PIQUERO_EGIPCIO
			*NOMBRE "PiquerosSur"
			*POSICION 54 0 35
			*ORIENTACION 4.71
			*UNIDADES 12
			*FORMACION PIQUERO_EGIPCIO_DEFAULT
		}
		*TROPA
		{
			*TIPO ARQUERO_NUBIO
			*NOMBRE "ArquerosNorte"
			*POSICION 50 0 25
			*ORIENTACION 4.71
			*UNIDADES 12
			*FORMACION ARQUERO_NUBIO_DEFAULT
		}
		*TROPA
		{
			*TIPO ARQUERO_NUBIO
			*NOMBRE "ArquerosSur"
			*POSICION 50 0 35
			*ORIENTACION 4.71
			*UNIDADES 12
			*FORMACION ARQUERO_NUBIO_DEFAULT
		}
	}
}
