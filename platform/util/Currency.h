// Tipo monetário de ponto fixo com quatro casas decimais.
#pragma once
