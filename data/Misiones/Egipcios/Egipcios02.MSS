// Los arqueros de Nubia: Egipto remonta el Nilo hasta la segunda catarata. Desde la fortaleza de
// Buhen, en la orilla oeste, el general cruza el rio y gana para el faraon los tres pueblos de
// arqueros de la orilla este, uno tras otro, mientras el rey de Kush le disputa el rio.
{
	*NOMBRE_MISION LTEXT_MISION_EGIPCIOS_02
	*DESCRIPCION LTEXT_DESC_MISION_EGIPCIOS_02

	// El mapa de 64 x 64 casillas: el Nilo baja por el centro y sus rapidos (la catarata, filas 28
	// a 31) se vadean a media altura; Buhen, amurallada, al noroeste, con su puerta al oeste; un palmeral
	// en la orilla este y un cerro en la oeste. Los ficheros los escriben los generadores de tools/.
	*ESCENARIO
	{
		*VISUAL "Mapas\Egipcios02\Egipcios02.ter"
		*MINIMAPA "Mapas\Egipcios02\Egipcios02_minimapa.tga"
		*LOGICO "Mapas\Egipcios02\Egipcios02.log"
		*OBJETOS "Mapas\Egipcios02\Egipcios02.mob"
		*AGUA "Mapas\Egipcios02\Egipcios02.rio"
		*PRADERAS "Mapas\Egipcios02\Egipcios02.PRA"
		*MURALLAS "Mapas\Egipcios02\Egipcios02.mur"
		*ESQUIVABLES "Mapas\Egipcios02\Egipcios02.esq"
		// Los datos IA de los pueblos los escribe tools/generar_datos_ia.
		*DATOS_IA "Mapas\Egipcios02\Egipcios02.ia"
		*SCRIPT "Misiones\Egipcios\Egipcios02.scr"
		*CONFIG_TERRENO TEMPLADO
	}

	*MUSICA { *TIPO "MROM" }
	*MUSICA_BATALLA { *TIPO "MBAT" }

	// El humo de la choza de Buhen y la hoguera del campamento de Kush.
	*SISTEMAS_PARTICULAS
	{
		*GENERADOR 14 0 52 HUMO_CHIMENEA 1.0
		*GENERADOR 57 0 26 FUEGO 1.0
	}

	// Zonas que lee el script: los tres pueblos, que gana quien quede en ellos sin enemigos, y el
	// campamento egipcio ante Buhen, que solo guia a la camara.
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 46.5 54.5
			*RADIO 6
			*NOMBRE "ZonaFaras"
		}
	}
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 46.5 34.5
			*RADIO 6
			*NOMBRE "ZonaMirgissa"
		}
	}
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 10.5 8.5
			*RADIO 6
			*NOMBRE "ZonaSemna"
		}
	}
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 23 50
			*RADIO 5
			*NOMBRE "Campamento"
			*ZONA_GUIA
		}
	}

	// Los caminos de Kush: el de los jinetes, que vadean la catarata y suben por la orilla oeste
	// hasta el campo de Buhen; y el de las incursiones, que cruzan el puente del norte.
	*BANCO_RUTAS
	{
		*RUTA
		{
			*NOMBRE "RutaCatarata"
			*ID 0x1
			*TIPO NORMAL
			*ESCALAS
			{
				*NODO_GOTO { *ID 0 *POSICION 56 25 }
				*NODO_GOTO { *ID 1 *POSICION 44 29.5 }
				*NODO_GOTO { *ID 2 *POSICION 24 29.5 }
				*NODO_GOTO { *ID 3 *POSICION 24 44 }
			}
		}
		*RUTA
		{
			*NOMBRE "RutaIncursion"
			*ID 0x2
			*TIPO NORMAL
			*ESCALAS
			{
				*NODO_GOTO { *ID 0 *POSICION 52 32 }
				*NODO_GOTO { *ID 1 *POSICION 42 46 }
				*NODO_GOTO { *ID 2 *POSICION 40 56.5 }
				*NODO_GOTO { *ID 3 *POSICION 26 56.5 }
				*NODO_GOTO { *ID 4 *POSICION 23 51 }
			}
		}
	}

	// El jugador: el general ante Buhen, dos tropas de lanceros, la guardia del faraon, el
	// sacerdote que acompana a los arqueros (reza y alza un espejismo de una tropa enemiga que
	// obedece al general) y sus acolitos, que dan su vida uno a uno por una tropa herida.
	*CIVILIZACION
	{
		*NOMBRE "Egipcios"
		*HUMANA
		*RAZA Egipcios
		*COLOR 2
		*CAMARA 23 50
		*MAX_CENTURIONES 1
		*PUNTOS_HONOR_INICIAL 100
		*TROPA
		{
			*TIPO GENERAL_EGIPCIO
			*NOMBRE "General"
			*NOMBRE_UNIDAD "Ahmose"
			*POSICION 21 0 50
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION GENERAL_EGIPCIO_DEFAULT
			*EXPERIENCIA_INICIAL 50
		}
		*TROPA
		{
			*TIPO LANCERO_EGIPCIO
			*NOMBRE "Lanceros"
			*POSICION 24 0 54
			*ORIENTACION 1.57
			*UNIDADES 12
			*FORMACION LANCERO_EGIPCIO_DEFAULT
		}
		*TROPA
		{
			*TIPO LANCERO_EGIPCIO
			*NOMBRE "LancerosTebas"
			*POSICION 24 0 47
			*ORIENTACION 1.57
			*UNIDADES 12
			*FORMACION LANCERO_EGIPCIO_DEFAULT
		}
		*TROPA
		{
			*TIPO INFANTERIA_PESADA
			*NOMBRE "GuardiaFaraon"
			*POSICION 25 0 50.5
			*ORIENTACION 1.57
			*UNIDADES 12
			*FORMACION GUARDIA_FARAON_DEFAULT
		}
		*TROPA
		{
			*TIPO MEDICO_EGIPCIO
			*NOMBRE "Sacerdote"
			*NOMBRE_UNIDAD "Hapuseneb"
			*POSICION 21 0 44
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION MEDICO_EGIPCIO_DEFAULT
		}
		*TROPA
		{
			*TIPO ACOLITO_EGIPCIO
			*NOMBRE "Acolitos"
			*POSICION 21 0 40
			*ORIENTACION 1.57
			*UNIDADES 6
			*FORMACION ACOLITO_EGIPCIO_DEFAULT
		}
	}

	// Kush: el rey en su campamento de la orilla este; los lanceros que van a acabar el puente del centro;
	// los jinetes de la catarata; los incursores del puente del norte; la hueste que
	// caza al general y el asalto que recupera Faras, las dos de reserva hasta que Faras cae.
	*CIVILIZACION
	{
		*NOMBRE "Kush"
		*RAZA Egipcios
		*COLOR 1
		*CAMARA 56 28
		*TROPA
		{
			*TIPO GENERAL_EGIPCIO
			*NOMBRE "ReyKush"
			*NOMBRE_UNIDAD "Nastasen"
			*POSICION 58 0 28
			*ORIENTACION 4.71
			*UNIDADES 1
			*FORMACION GENERAL_EGIPCIO_DEFAULT
			// El viejo rey de Kush, con todos sus ascensos: anima a la hueste de su campamento.
			*EXPERIENCIA_INICIAL 900
		}
		*TROPA
		{
			*TIPO LANCERO_EGIPCIO
			*NOMBRE "Pontoneros"
			*POSICION 52 0 40
			*ORIENTACION 4.71
			*UNIDADES 10
			*FORMACION LANCERO_EGIPCIO_DEFAULT
			*PROPIEDADES "GRUPO Pontoneros"
		}
		*TROPA
		{
			*TIPO JINETE_EGIPCIO
			*NOMBRE "Jinetes"
			*POSICION 59 0 24
			*ORIENTACION 4.71
			*UNIDADES 6
			*FORMACION JINETE_EGIPCIO_CUNYA
			*PROPIEDADES "GRUPO Jinetes"
		}
		*TROPA
		{
			*TIPO ARQUERO_NUBIO
			*NOMBRE "Incursores"
			*POSICION 53 0 33
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION ARQUERO_NUBIO_DEFAULT
			*PROPIEDADES "GRUPO Incursores"
		}
		*TROPA
		{
			*TIPO PIQUERO_EGIPCIO
			*NOMBRE "HuesteNorte"
			*POSICION 55 0 37
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION PIQUERO_EGIPCIO_DEFAULT
			*PROPIEDADES "GRUPO Hueste"
		}
		*TROPA
		{
			*TIPO PIQUERO_EGIPCIO
			*NOMBRE "HuesteSur"
			*POSICION 56 0 27
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION PIQUERO_EGIPCIO_DEFAULT
			*PROPIEDADES "GRUPO Hueste"
		}
		*TROPA
		{
			*TIPO LANCERO_EGIPCIO
			*NOMBRE "Asalto"
			*POSICION 59 0 32
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION LANCERO_EGIPCIO_DEFAULT
			*PROPIEDADES "GRUPO Asalto"
		}
	}

	// Los arqueros de Semna, el pueblo del suroeste, que lo guardan para si.
	*CIVILIZACION
	{
		*NOMBRE "Nubios"
		*RAZA Egipcios
		*COLOR 3
		*CAMARA 11 9
		*TROPA
		{
			*TIPO ARQUERO_NUBIO
			*NOMBRE "ArquerosSemna"
			*POSICION 14 0 11
			*ORIENTACION 4.71
			*UNIDADES 8
			*FORMACION ARQUERO_NUBIO_DEFAULT
		}
		*TROPA
		{
			*TIPO LANCERO_EGIPCIO
			*NOMBRE "LanzasSemna"
			*POSICION 15 0 7
			*ORIENTACION 4.71
			*UNIDADES 6
			*FORMACION LANCERO_EGIPCIO_DEFAULT
		}
	}

	// El puente de madera del norte, de nadie, entre Buhen y Faras.
	*ESTRUCTURA
	{
		*DEFINICION PUENTE_MADERA
		*NOMBRE "PuenteNorte"
		*POSICION 33.5 0 56.5
	}
	// La obra del puente del centro, a medio hacer frente a Mirgissa: los lanceros de Kush vienen
	// de la orilla este a acabarla; los de Egipto tambien pueden acabarla y cruzar por ella.
	*ESTRUCTURA
	{
		*DEFINICION ANDAMIO_GENERICO
		// El andamio toma el nombre de la obra con "_AND" detras: "PuenteMedio_AND".
		*NOMBRE "PuenteMedio"
		*TIPO_CONSTRUCCION PUENTE_MADERA
		*POSICION 32.5 0 42.5
	}

	// Los tres pueblos de arqueros: Faras y Mirgissa en la orilla este, Semna al suroeste, pasada
	// la catarata; los arqueros que el faraon gana en cada uno se quedan dentro y lo tienen por el.
	*ESTRUCTURA
	{
		*DEFINICION PUEBLO_GALO
		*VISUAL PUEBLO_GALO1
		*NOMBRE "Faras"
		*POSICION 46.5 0 54.5
		*ORIENTACION 0.0
		*HABITANTES 120
		*TROPA_ESPECIAL ARQUERO_NUBIO
		*PUNTO_SALIDA 0.0 0.0 -4.0
	}
	*ESTRUCTURA
	{
		*DEFINICION PUEBLO_GALO
		*VISUAL PUEBLO_GALO1
		*NOMBRE "Mirgissa"
		*POSICION 46.5 0 34.5
		*ORIENTACION 0.0
		*HABITANTES 120
		*TROPA_ESPECIAL ARQUERO_NUBIO
		*PUNTO_SALIDA 0.0 0.0 4.0
	}
	*ESTRUCTURA
	{
		*DEFINICION PUEBLO_GALO
		*VISUAL PUEBLO_GALO1
		*NOMBRE "Semna"
		*POSICION 10.5 0 8.5
		*ORIENTACION 0.0
		*HABITANTES 160
		*TROPA_ESPECIAL ARQUERO_NUBIO
		*PUNTO_SALIDA 0.0 0.0 4.0
	}

	*CRITTER { *TIPO PECES *POSICION 31.5 0 20.5 *ORIENTACION 1.57 }
	*CRITTER { *TIPO PECES *POSICION 32.5 0 44.5 *ORIENTACION 1.57 }
	*CRITTER { *TIPO CIERVO_MIEDOSO *POSICION 6 0 30 *ORIENTACION 0.3 }
	*CRITTER { *TIPO CIERVO_MIEDOSO *POSICION 8 0 32 *ORIENTACION 1.4 }

	*PUNTOS_CAMARA
	{
		*POS "Faras" 40 24 46 46 0 54
		*POS "Semna" 4 24 2 10 0 8
	}

	// Facil: arqueros nubios ya sirven al faraon en Buhen.
	*VARIANTE
	{
		*DIFICULTAD 0
		*CIVILIZACION
		{
			*NOMBRE "Egipcios"
			*TROPA
			{
				*TIPO ARQUERO_NUBIO
				*NOMBRE "ArquerosBuhen"
				*POSICION 21 0 46
				*ORIENTACION 1.57
				*UNIDADES 10
				*FORMACION ARQUERO_NUBIO_DEFAULT
			}
		}
	}

	// Dificil: mas jinetes de Kush vadean la catarata.
	*VARIANTE
	{
		*DIFICULTAD 2
		*CIVILIZACION
		{
			*NOMBRE "Kush"
			*TROPA
			{
				*TIPO JINETE_EGIPCIO
				*NOMBRE "JinetesReales"
				*POSICION 60 0 20
				*ORIENTACION 4.71
				*UNIDADES 6
				*FORMACION JINETE_EGIPCIO_CUNYA
				*PROPIEDADES "GRUPO Jinetes"
			}
		}
	}
}
