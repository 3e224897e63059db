// The dialogue's texts as the user must see them, spelled out for the tests.
#pragma once

#include <string>

const std::string file_prompt = "\nPlease enter in the filename to be used: ";
const std::string menu_1 =
    "Choose what value to hold Puck_Position at:\n"
    "1. DDEF\n2. SDEF\n3. DNEU\n4. NEU\n5. ONEU\n6. SOFF\n7. DOFF\n";
const std::string menu_2 = "Choose what value to hold Posession at:\n"
                           "1. OWN\n2. NEU\n3. OPP\n";
const std::string menu_3 =
    "Now choose what the Desired_Position should be for the rules:\n"
    "1. DDEF\n2. SDEF\n3. DNEU\n4. NEU\n5. ONEU\n6. SOFF\n7. DOFF\n";
const std::string invalid = "Invalid choice... pick again\n";
const std::string start_question = "Do you want to start at a specific rule number?\n";
const std::string start_prompt = "Enter in the number to start the rules with...\n";
const std::string generating = "Now generating rules, please wait...\n";
const std::string keep_going = "Do you want to keep going?\n";
const std::string stopping = "Stopping program...\n";

const std::string menus = menu_1 + menu_2 + menu_3;
/// A whole pass without a start number, up to the keep-going question.
const std::string pass = file_prompt + menus + start_question + generating + keep_going;
